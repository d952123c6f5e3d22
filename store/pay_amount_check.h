// The one check of a typed payment amount of the goods receiving: its refusal text, or null.
#pragma once

#include "store/record.h"

namespace varokan {

// The largest payment amount in manat: anything above is a barcode read into an amount.
inline constexpr double MAX_PAY = 10000000;

// `amount` (null or empty text counts as 0) read as a number and rounded as money: a text
// that is no number gives "Məbləğ düzgün deyil"; below 0 "Məbləğ mənfi ola bilməz" (with
// `zero_ok` false "Məbləğ 0-dan böyük olmalıdır", as for exactly 0); above MAX_PAY the text
// that names the amount and points at a misread barcode. Null when the amount is fine.
Record check_pay_amount(const Record& amount, const Record& zero_ok = true);

}  // namespace varokan
