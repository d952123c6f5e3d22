// The codes the scan entry hands on instead of ringing up goods: birthday and win-back
// coupons and gift cards.
#include <exception>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/gift_card_use.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

const char* const COUPON_CART_EMPTY = "Əvvəlcə malları səbətə vurun, sonra kuponu";

}  // namespace

// ===== Coupons =====

// A coupon found in the store is either a birthday present, closed as soon as the cashier
// says it was handed over, or a percent discount that becomes the cart discount. The
// percent coupon stays open here: the sale that carries it closes it when it is recorded.
void SaleTill::_apply_coupon(const std::string& code) {
    scan_._scan_empty_entry();
    const Record found = store().find_coupon(code);
    const Record coupon = found.is_array() && !found.empty() ? found[0] : Record();
    if (!coupon.is_object()) {
        const std::string why = found.is_array() && found.size() > 1 ? text_of(found[1]) : "";
        return _scan_error("✗ Kupon " + code + ": " + why, false);
    }
    if (text_of(member(coupon, "kind")) == "gift") return _coupon_gift(code, coupon);
    if (cart().empty()) return _flash(COUPON_CART_EMPTY, COLOR_AMBER);
    const Record pct = member(coupon, "pct");
    const std::optional<DiscountRule> kept = cart().discount;
    cart().discount = discount_rule_of(Record{{"type", "percent"}, {"value", pct}, {"coupon", code}});
    if (const auto refusal = _discount_limit_error()) {
        cart().discount = kept;
        return _scan_error("✗ " + *refusal, false);
    }
    _refresh_cart();
    const std::string kind = text_of(member(coupon, "kind"));
    const std::string what = kind == "winback" ? "Geri dönüş endirimi" : "Ad günü endirimi";
    _flash("🎁 " + what + " " + fmt_qty(pct) + "% — " + text_of(member(coupon, "name")),
           COLOR_EMERALD);
}

void SaleTill::_coupon_gift(const std::string& code, const Record& coupon) {
    const std::string name = text_of(member(coupon, "name"));
    const bool given = ctx_.dialogs().ask_yes_no(
        "🎁 Ad günü hədiyyəsi",
        name + " — ad günü hədiyyə kuponu (" + code + ").\n\nHədiyyəni müştəriyə verin. Verildi?");
    if (given) {
        store().use_coupon(code, "hediyye");
        store().audit("Ad günü hədiyyəsi verildi", name + " • kupon " + code);
        _flash("🎁 Hədiyyə verildi — " + name, COLOR_EMERALD);
    }
    _refocus_pos();
}

// ===== Gift cards =====

bool SaleTill::_gift_on_till() {
    try {
        const bool switched_on =
            ctx_.mode() == "geyim" || text_of(store().get_meta("gift_cards", "")) == "1";
        return switched_on && store().feature("gift_cards");
    } catch (const std::exception&) {
        return false;
    }
}

// The card sale dialog belongs to the gift-card module; until it comes, an unsold card is
// named on the message line. A usable card goes to the sale now on the till, as a part of
// its payment.
bool SaleTill::_gift_scan(const std::string& code) {
    const Record card = store().gift_get(code);
    if (!card.is_object()) return false;
    if (text_of(member(card, "status")) == "new") {
        _flash("🎁 " + code + ": Bu kart hələ satılmayıb", COLOR_AMBER);
        return true;
    }
    if (const std::string why = gift_usable_error(card); !why.empty()) {
        _scan_error("✗ Hədiyyə kartı " + code + ": " + why, true);
        return true;
    }
    _cart_gift_take(card);
    _flash("🎁 Hədiyyə kartı " + code + ": " + fmt_money(member(card, "balance")), COLOR_EMERALD);
    return true;
}

}  // namespace varokan::app
