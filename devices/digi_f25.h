// The content of a DIGI F25 data file, which DIGI's transfer program reads to load PLUs into
// a DIGI SM-100 label scale: one 94-character record (47 bytes written as upper-case hex)
// per weighed product, the records joined with nothing between them.
//
// Threads: any thread; pure functions.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::devices {

// Characters of the product name in a record.
inline constexpr size_t NAME_LEN = 17;

// The name as exactly NAME_LEN printable ASCII characters: Azerbaijani letters in Latin,
// every other character outside 32..126 a space, trimmed, cut, filled with spaces.
std::string ascii_name(const Record& name);

// One record. `plu` and `price_qepik` are whole numbers or texts of digits (a fraction is
// dropped); `flag` is the prefix ("22" unless it is digits; the last two of at least two
// digits); `code` the item code (1..99999, else the PLU). A PLU outside 1..99999 or a price
// outside 0..99999999 raises ValidationError naming the PLU.
std::string f25_record(const Record& plu, const Record& name, const Record& price_qepik,
                       const Record& flag = "22", const Record& code = nullptr);

// The file text of the upload records (`plu`, `name`, `price_qepik`, optional `flag` and
// `code`); "" for none. The first failing record's error goes to the caller.
std::string build_f25(const Records& items);

}  // namespace varokan::devices
