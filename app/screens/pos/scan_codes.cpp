// The codes the scan entry hands on instead of ringing up goods: birthday and win-back
// coupons and gift cards.
#include <algorithm>
#include <exception>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/gift_card_use.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// A card balance or a rest to pay of this much or less counts as nothing.
constexpr double GIFT_TOLERANCE = 0.004;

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

// An unsold card opens its sale window (the gift-card module's, through `_gift_sell_dialog`;
// until one is given, the card is named on the message line); a card that cannot pay is
// refused with its reason; into an empty cart a usable card only tells what is on it; into
// a sale with goods it is applied (`_gift_apply`).
bool SaleTill::_gift_scan(const std::string& code) {
    const Record card = store().gift_get(code);
    if (!card.is_object()) return false;
    const std::string stored = text_of(member(card, "code"));
    if (text_of(member(card, "status")) == "new") {
        if (_gift_sell_dialog) {
            _gift_sell_dialog(card);
        } else {
            _flash("🎁 " + stored + ": Bu kart hələ satılmayıb", COLOR_AMBER);
        }
        return true;
    }
    if (const std::string why = gift_usable_error(card); !why.empty()) {
        _scan_error("🎁 " + stored + ": " + why, true);
        return true;
    }
    if (cart().empty()) {
        const std::string expires = text_of(member(card, "expires"));
        _flash("🎁 " + stored + " — kartda " + fmt_money(member(card, "balance")) +
                   (expires.empty() ? " • daimi" : " • bitir: " + dmy_text(expires)) +
                   ". Malları vurun, sonra kartı oxudun.",
               COLOR_BLUE);
        return true;
    }
    _gift_apply(card);
    return true;
}

// The card becomes the sale's payment part: its code and its balance as read now, rounded
// to the qəpik, tied to the sale now on the till. Another card scanned replaces it.
void SaleTill::_gift_apply(const Record& card) {
    const double balance = money(number_of(member(card, "balance")));
    _cart_gift_take(Record{{"code", member(card, "code")}, {"balance", balance}});
    const double total = _cart_totals().total;
    const double share = std::min(total, balance);
    std::string text = "🎁 Hədiyyə kartı tətbiq olundu: " + fmt_money(share) + " kartdan";
    if (total - share > GIFT_TOLERANCE)
        text += ", qalan " + fmt_money(total - share) + " — nağd / kartla";
    else
        text += " • kartda qalacaq: " + fmt_money(balance - share);
    _flash(text, COLOR_EMERALD);
}

// The prompt for a card code typed at the till (spaces inside the code allowed).
void SaleTill::_gift_pos_dialog() {
    if (!_gift_on_till()) return;
    const auto typed = ctx_.dialogs().ask_secret(
        "🎁 Hədiyyə kartı", "Kartı oxudun və ya kodunu yazın (M100…):", "");
    if (!typed || trim(*typed).empty()) return _refocus_pos();
    const std::string code = text_of(DataStore::gift_norm(*typed));
    if (truth_of(DataStore::gift_looks(code)) && _gift_scan(code)) return;
    _scan_error("🎁 Kart tapılmadı: " + code, true);
}

}  // namespace varokan::app
