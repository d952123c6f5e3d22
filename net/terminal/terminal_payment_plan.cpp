// An offline payment's figures. The totals and shares come from the same functions the
// server's payment uses (rs_charge, pay_parts, the one money rounding), so the terminal's
// receipt and the sale the server books from the queued call agree to the qəpik.
#include "net/terminal/terminal_payment_plan.h"

#include <algorithm>

#include "restaurant/store/bill_totals.h"
#include "restaurant/store/order_payment.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/errors.h"
#include "store/money.h"

namespace varokan::net {

namespace {

const char* const NO_PAY_RIGHT = "Ödənişi qəbul etməyə icazəniz yoxdur";
const char* const BAD_METHOD = "Ödəniş üsulu düzgün deyil";
const char* const EMPTY_BILL = "Hesab boşdur";

constexpr size_t SECONDS_FORM = 19;

// The string test must come first: get_ref throws the JSON library's own type error on a null or a
// number, and the caller would miss the BAD_METHOD refusal.
std::string checked_method(const Record& method) {
    const auto& methods = restaurant::RS_PAY_METHODS;
    if (method.is_string() && std::find(methods.begin(), methods.end(),
                                        method.get_ref<const std::string&>()) != methods.end())
        return method.get<std::string>();
    throw ValidationError(BAD_METHOD);
}

}  // namespace

// Only computes: every refusal is thrown before the caller touches its order, so a refused payment
// leaves the local copy as it was. The caller copies each entry of the returned fields onto the
// order and queues the charge with the payment.
OfflinePayment offline_payment(const Record& view, const Record& staff, const Record& fo,
                               const Record& method, const Record& card_part,
                               const std::string& sale_id, const std::string& at,
                               const Record& shift_id) {
    // The settings in fo are null when the server is unreachable and none are remembered; the
    // right is still checked then.
    if (!restaurant::RestoranStore::rs_can(
            staff, restaurant::staff_action_name(restaurant::StaffAction::Pay), fo))
        throw PermissionError(NO_PAY_RIGHT);
    const std::string how = checked_method(method);
    Record charge = restaurant::rs_charge(view);
    // Tested on the charge's lines, not the view's, and before any shares are worked out.
    if (member(charge, "items").empty()) throw ValidationError(EMPTY_BILL);
    const double total = money(member(charge, "total"));
    const restaurant::PayParts parts = restaurant::pay_parts(how, total, card_part);
    // The closing time keeps the first 19 characters of an ISO time, dropping the fraction of a
    // second; a shorter text stays whole.
    Record fields{{"status", "paid"},
                  {"closed_at", at.substr(0, SECONDS_FORM)},
                  {"closed_by", member(staff, "name")},
                  {"subtotal", charge["subtotal"]},
                  {"discount", charge["discount"]},
                  {"service", charge["service"]},
                  {"total", total},
                  {"payment", how},
                  {"cash_part", parts.cash},
                  {"card_part", parts.card},
                  {"sale_id", sale_id},
                  {"shift_id", shift_id}};
    // Moved only now, since the fields above copy their subtotal, discount and service out of the
    // charge.
    return {std::move(charge), std::move(fields)};
}

}  // namespace varokan::net
