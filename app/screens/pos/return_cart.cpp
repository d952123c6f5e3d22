// F9 at the till: the goods in the cart taken back without a receipt. The start makes sure,
// in this order, that the cart holds goods, that no fiscal register is switched on (a
// return without a receipt goes to no register), that the user may make such a return and
// has an open shift; then the payment and the recording follow (return_cart_finish.cpp).
// A refusal changes neither the cart nor the store, apart from the audit row and the
// wrong-code count that a wrong return code leaves.
#include <algorithm>

#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "app/screens/pos/seller_choice.h"

namespace varokan::app {

namespace {

constexpr const char* TITLE = "Qaytarma";

// A discount rule that is there: neither null nor an empty record.

bool meta_is_one(StoreInterface& store, const std::string& key) {
    return text_of(store.get_meta(key)) == "1";
}

}  // namespace

void SaleTill::_return_cart() {
    if (_return_running || checkout_._checkout_running) return;
    if (cart().empty()) {
        _flash("Səbət boşdur — qaytarılacaq malı əvvəlcə səbətə əlavə edin", COLOR_AMBER);
        return;
    }
    if (_fiscal_on()) {
        ctx_.dialogs().warning(
            TITLE,
            "Vergi kassası qoşuludur — çeksiz qaytarma (F9) vergi kassasından keçmir.\n\n"
            "Qaytarmanı çekdən edin: çekin barkodunu oxudun və ya Tarixçədən çeki "
            "tapıb «Qaytar» basın.");
        return;
    }
    if (!_return_access()) return;
    const Record shift = host_.my_shift();
    if (!shift.is_object()) {
        ctx_.dialogs().warning("Növbə", "Növbə bağlıdır. Qaytarma üçün növbə açın.");
        return;
    }
    _return_cart_finish(shift, cart().discount, _return_ask_disc());
}

bool SaleTill::_return_access() {
    if (can_refund(ctx_._role())) return true;
    StoreInterface& st = store();
    if (!meta_is_one(st, "cashier_return")) {
        ctx_.dialogs().warning(
            TITLE,
            "Qaytarma üçün icazəniz yoxdur.\nAdmin icazə verə bilər: Parametrlər → Qaytarma.");
        return false;
    }
    if (!meta_is_one(st, "cashier_return_code")) return true;
    if (!st.return_enabled()) {
        ctx_.dialogs().warning(TITLE, "Qaytarma kodu təyin olunmayıb (Parametrlər).");
        return false;
    }
    const std::optional<std::string> code =
        ctx_.dialogs().ask_secret(TITLE, "Qaytarma kodunu yazın və ya Admin kartını oxudun:");
    if (!code) {
        _refocus_pos();
        return false;
    }
    // The code goes as typed, an empty one too: the store counts it like any wrong code.
    const Record answer = st.check_return_attempt(*code);
    if (answer.is_array() && !answer.empty() && truth_of(answer[0])) return true;
    st.audit("Qaytarma kodu səhv", "F9 qaytarma");
    const std::string why = answer.is_array() && answer.size() > 1 ? text_of(answer[1]) : "";
    ctx_.dialogs().warning(TITLE, why.empty() ? "Qaytarma kodu səhvdir" : why);
    return false;
}

bool SaleTill::_return_ask_disc() {
    if (cart().discount) return false;
    const Cart& lines = cart().lines;
    return std::none_of(lines.begin(), lines.end(), [](const CartLine& line) { return line.disc.has_value(); });
}

// The seller chosen on the till is taken only while the shop still lists that name: a
// return booked against a seller taken off the list would take a bonus from nobody's
// account. Otherwise the dialog asks among the sellers listed now.
std::optional<std::string> SaleTill::_return_seller() {
    const std::string chosen = pos_seller_var.value_or(NO_SELLER);
    const std::vector<std::string> names = _pos_reload_sellers();
    const bool listed = std::find(names.begin(), names.end(), chosen) != names.end();
    if (!chosen.empty() && chosen != NO_SELLER && listed) return chosen;
    if (names.empty()) return std::string();
    return _return_seller_dialog(names);
}

}  // namespace varokan::app
