// Texts that screens, receipts and documents show for stored values: quantities,
// purchase prices, payment methods, ordinals and capitals. Pure functions; any thread.
#pragma once

#include <map>
#include <string>

#include "store/quantity_text.h"
#include "store/record.h"

namespace varokan::app {

// The store's quantity form (store/quantity_text.h).
using varokan::fmt_qty;

// A purchase price with two decimals, or three or four when it has them (2 -> "2.00",
// 2.654 -> "2.654", 3.14159 -> "3.1416"). Null, "", 0 and false count as 0; a text that
// is not a number comes back unchanged.
std::string fmt_cost(double v);
std::string fmt_cost(const Record& v);

// Short labels of stored payment methods ("Kartdan karta" -> "KA").
const std::map<std::string, std::string>& PAY_LABELS();
// The label of a payment method: its PAY_LABELS entry, else the name as stored.
std::string pay_lbl(const std::string& m);

// A number with its Azerbaijani ordinal suffix: 1-ci, 3-cü, 6-cı, 9-cu, 10-cu, 40-cı.
// A fraction is cut towards zero; a negative number takes the suffix of its size.
std::string az_ord(long long n);
inline std::string az_ord(int n) { return az_ord(static_cast<long long>(n)); }
inline std::string az_ord(long n) { return az_ord(static_cast<long long>(n)); }
// Throws std::invalid_argument for a value that is not a finite number.
std::string az_ord(double n);

// The text with its first letter in upper case the Azerbaijani way ("i" -> "İ",
// "ə" -> "Ə", "ı" -> "I"); the rest unchanged. Null, "", 0 and false give "".
std::string az_cap(const Record& t);

// The first word of a text split at white space; "" when it holds none.
std::string first_word(const std::string& text);

// The first `shown` of `names` joined by "\n• ", for a message that writes the first "• "
// itself: {"a", "b"} -> "a\n• b".
std::string bullet_names(const Texts& names, std::size_t shown);

}  // namespace varokan::app
