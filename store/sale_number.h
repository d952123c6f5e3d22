// The number a sale's receipt goes by on the screens (the receipt view, the sales history's
// undo questions, the till's return): the first 8 characters of the sale's id in capitals,
// and the reading of such a number typed or scanned back.
#pragma once

#include <optional>
#include <string>

namespace varokan {

// How many characters of a sale's id its shown number keeps.
constexpr std::size_t SALE_NUMBER_CHARS = 8;

// "cb18b9f4a1b2" -> "CB18B9F4".
std::string sale_number(const std::string& sale_id);

// The shown number `text` names, in capitals: 8 hexadecimal characters in any letter case,
// with or without a "№" before them, blanks around either allowed ("№ CB18B9F4",
// "cb18b9f4"); none for any other text.
std::optional<std::string> typed_sale_number(const std::string& text);

}  // namespace varokan
