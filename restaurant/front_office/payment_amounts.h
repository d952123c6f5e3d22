// The amounts of the payment dialog: reading what the cashier typed, the quick-amount
// buttons offered for a total, and the plain text of an amount written into an entry.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/money.h"

namespace varokan::restaurant::fo {

// What an amount entry holds: a number of manat rounded to the cent, or the reason it is
// none. An empty entry (or only spaces) reads as 0 and says so in `blank`.
struct TypedAmount {
    std::optional<double> value;  // none when the text is no amount
    bool blank = false;           // the text was empty or only spaces
    std::string error;            // the Azerbaijani reason when `value` is none
};

// The message for a text that is no plain decimal number.
inline constexpr const char* NOT_A_NUMBER = "Məbləğ rəqəmlə yazılmalıdır";

// Reads an amount as typed: spaces around it ignored, a comma taken as the decimal point,
// only plain decimal notation ("12", "12.5", ",5"; a sign allowed), never exponents,
// "nan" or "inf". The value is rounded with the till's money rounding. An amount beyond
// the largest the store takes is refused with the store's own words.
TypedAmount read_typed_amount(const std::string& text);

// The quick amounts for `total`: ("Dəqiq", total) and then, for the steps 5, 10, 20, 50
// and 100, the next multiple of the step strictly above the total, each only once; at most
// six. The labels are the amounts' plain texts.
std::vector<std::pair<std::string, double>> quick_amounts(double total);

}  // namespace varokan::restaurant::fo
