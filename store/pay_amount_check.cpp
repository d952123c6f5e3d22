/*
 * Turns a typed amount into a refusal text or null, testing readability first, then sign, zero and
 * the ceiling.
 */
#include "store/pay_amount_check.h"

#include <cmath>

#include "store/editions.h"
#include "store/money.h"

namespace varokan {

Record check_pay_amount(const Record& amount, const Record& zero_ok) {
    const bool empty =
        amount.is_null() || (amount.is_string() && amount.get<std::string>().empty());
    // The NAN fallback makes unreadable text fail the finite test below instead of passing as 0.
    const double read = empty ? 0.0 : number_of(amount, NAN);
    if (!std::isfinite(read)) return "Məbləğ düzgün deyil";
    // Rounding precedes the comparisons, so 0.001 becomes 0 and is refused unless zero is allowed.
    const double v = money(read);
    const bool zero_allowed = truth_of(zero_ok);
    if (v < 0) return zero_allowed ? "Məbləğ mənfi ola bilməz" : "Məbləğ 0-dan böyük olmalıdır";
    if (v == 0 && !zero_allowed) return "Məbləğ 0-dan böyük olmalıdır";
    if (v > MAX_PAY)
        return "Məbləğ çox böyükdür (" + fmt_money(v) +
               ") — yəqin ki, barkod səhvən ödəniş xanasına oxunub. Məbləği yoxlayın.";
    return nullptr;
}

}  // namespace varokan
