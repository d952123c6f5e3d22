// The customer label under the cart: the customer chosen for the sale, marked when a
// wholesale buyer, with the bonus balance and, outside the classic layout, the debt. Each
// refresh reads the customer again from the store, so the figures are current, and keeps
// the fresh record as the sale's customer. Drawn in the cart's palette.
#include "app/look/look.h"
#include "app/look/window_look.h"
#include "app/screens/pos/cart_palette_scope.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/text_fit.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/fonts.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr double DEBT_SHOWN_ABOVE = 0.004;

// The label's text for customer `c`, in the classic cart or another layout's.
std::string customer_text(const Record& c, bool classic) {
    const bool wholesale = truth_of(c.value("wholesale", Record(false)));
    const std::string name = text_of(c.value("name", Record("")));
    const std::string bonus = fmt_money(c.value("bonus", Record(0)));
    if (classic) return std::string(wholesale ? "🏷 " : "👤 ") + cut_chars(name, 20) + "  ·  bonus " + bonus;
    std::string text = std::string(wholesale ? "🏷 TOPDAN  " : "") + name + "  •  bonus " + bonus;
    const double debt = number_of(c.value("debt", Record(0)));
    if (debt > DEBT_SHOWN_ABOVE) text += "  •  borc " + fmt_money(debt);
    return text;
}

}  // namespace

void SaleTill::_pos_customer_label_refresh() {
    CartPaletteScope palette(host_);
    _pos_customer_label_refresh_impl();
}

void SaleTill::_pos_customer_label_refresh_impl() {
    PosPage* p = live_page();
    if (!p || !p->cart_customer_label || !p->cart_customer_label->exists()) return;
    Look& look = ctx_.look();
    if (!cart_customer.is_object() || cart_customer.empty()) {
        _pos_customer_label_show(_pos_cart_c ? "👤 müştəri seçilməyib" : "müştəri seçilməyib", look._muted());
        return;
    }
    const Record fresh = store().get_customer(cart_customer.value("id", Record()));
    if (fresh.is_object() && !fresh.empty()) cart_customer = fresh;
    _pos_customer_label_show(customer_text(cart_customer, _pos_cart_c), look._text());
}

void SaleTill::_pos_customer_label_show(const std::string& text, const std::string& color) {
    PosPage* p = live_page();
    p->cart_customer_text = text;
    const int width = p->cart_customer_label->width();
    _cset(p->cart_customer_label, Record{{"text", _pos_customer_label_fitted(width)}, {"text_color", color}});
}

// The label shares its row with the cart's other controls: its text is cut with "…" to
// the room it is given (`width` screen px), and shown whole before it has been laid out.
std::string SaleTill::_pos_customer_label_fitted(int width) {
    PosPage* p = live_page();
    if (width <= 1) return p->cart_customer_text;
    ui::Label* label = p->cart_customer_label;
    const std::string font = ui::tk_font(ui::font_spec(label->cget("font")), label->scaling());
    return fit_width(p->cart_customer_text, font, width - label->px(4));
}

void SaleTill::_pos_customer_label_fit(int width) {
    PosPage* p = live_page();
    if (!p || !p->cart_customer_label || !p->cart_customer_label->exists()) return;
    _cset(p->cart_customer_label, Record{{"text", _pos_customer_label_fitted(width)}});
}

bool SaleTill::_has_customer_label() const {
    PosPage* p = const_cast<SaleTill*>(this)->live_page();
    return p && p->cart_customer_label;
}

}  // namespace varokan::app
