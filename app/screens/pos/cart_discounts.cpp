// The line and cart discounts of the sale on the till and the role limit of the sale. A
// manual discount goes in through the discount dialog; its apply step puts the rule in
// place, measures the sale against the signed-in user's limit and either keeps the rule
// and redraws the cart, or puts the old rule back and hands the refusal to the dialog.
// The limit is measured on the whole manual discount (line and cart discounts together,
// automatic ones left out), so one can be refused because of the other.
#include <exception>

#include "app/look/colors.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/discount_dialog.h"
#include "app/screens/pos/sale_till.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/store_interface.h"
#include "ui/window.h"

namespace varokan::app {

double SaleTill::_calc_discount(const Record& rule, double base) {
    return calc_discount(rule, base);
}

double SaleTill::_line_discount(const Record& line) { return line_discount(line); }

std::string SaleTill::_rule_text(const Record& rule) { return rule_text(rule); }

double SaleTill::_disc_limit(const std::string& role) {
    std::map<std::string, double> limits;
    try {
        limits = discount_limits(text_of(store().get_meta("disc_limits", "")));
    } catch (const std::exception&) {
        limits = MAX_DISCOUNT_PCT;  // a store that cannot answer leaves the built-in limits
    }
    const auto it = limits.find(role.empty() ? ctx_._role() : role);
    return it == limits.end() ? 0.0 : it->second;
}

std::optional<std::string> SaleTill::_discount_limit_error() {
    const std::string role = ctx_._role();
    return discount_limit_error(role, _cart_totals(), _disc_limit(role));
}

DiscountDialog* SaleTill::_disc_dialog() {
    return _disc_dlg && _disc_dlg->open() ? _disc_dlg.get() : nullptr;
}

void SaleTill::_discount_dialog(const std::string& title, double base, const Record& current,
                                std::function<std::optional<std::string>(const Record&)> on_apply) {
    _disc_dlg.reset();  // one dialog at a time: an older one closes without effect
    DiscountDialog::Host dialog_host{
        host_.till_window(), ctx_.look(), [this] { _focus_search(); },
        [this] { host_.schedule("_refocus_pos", 80, [this] { _refocus_pos(); }); }};
    _disc_dlg = std::make_shared<DiscountDialog>(std::move(dialog_host), title, base, current,
                                                 _disc_limit(), std::move(on_apply));
}

void SaleTill::_open_line_discount(const std::string& pid) {
    const CartLine* line = _cart_line_of(pid);
    if (!line) return;
    const double base = money(line->product.price * line->quantity);
    _discount_dialog("Sətir endirimi — " + line->product.name, base, to_record(line->disc),
                     [this, pid](const Record& rule) -> std::optional<std::string> {
                         CartLine* now = _cart_line_of(pid);
                         if (!now) return std::nullopt;  // the line left the cart meanwhile
                         const std::optional<DiscountRule> kept = now->disc;
                         now->disc = discount_rule_of(rule);
                         if (auto refusal = _discount_limit_error()) {
                             now->disc = kept;
                             return refusal;
                         }
                         _refresh_cart();
                         return std::nullopt;
                     });
}

void SaleTill::_open_cart_discount() {
    if (cart().empty()) {
        _flash("Səbət boşdur", COLOR_AMBER);
        return;
    }
    _discount_dialog("Səbət endirimi", _cart_totals().after_lines, to_record(cart().discount),
                     [this](const Record& rule) -> std::optional<std::string> {
                         const std::optional<DiscountRule> kept = cart().discount;
                         cart().discount = discount_rule_of(rule);
                         if (auto refusal = _discount_limit_error()) {
                             cart().discount = kept;
                             return refusal;
                         }
                         _refresh_cart();
                         return std::nullopt;
                     });
}

}  // namespace varokan::app
