// The till services of the cart that the sale screen calls: adding goods, the cart panel's
// refresh, clearing and the cart-delete permission, the quantity of the last line, the cart
// palette and the cart tools row. Plain first forms until the cart module replaces them;
// the lines they keep are the ones pricing and the store's sale read.
#include <cmath>
#include <cstdlib>

#include "app/colors.h"
#include "app/dialogs_service.h"
#include "app/look.h"
#include "app/screens/pos/cart_palette_scope.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "app/text_format.h"
#include "app/window_look.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "ui/variable.h"

namespace varokan::app {

namespace {

const char* const CART_DEL_TITLE = "Səbətdən silmə";

// A member of a cart line's product; null when the line holds no product record.
Record product_member(const Record& line, const char* key) {
    if (!line.is_object() || !line.contains("product") || !line["product"].is_object()) return nullptr;
    return line["product"].value(key, Record());
}

std::string pid_of(const Record& line) { return text_of(product_member(line, "id")); }

// A quantity typed by the cashier: a positive number (a comma counts as the decimal point)
// within the store's bounds, rounded to three decimals; none for anything else.
std::optional<double> typed_quantity(const std::string& typed) {
    std::string t = trim(typed);
    for (char& c : t)
        if (c == ',') c = '.';
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double q = std::strtod(t.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(q)) return std::nullopt;
    const double rounded = round_places(q, 3);
    if (rounded <= 0 || rounded > MAX_QUANTITY) return std::nullopt;
    return rounded;
}

// The text of a discount rule: "10%" or "2.00 ₼", marked when it is automatic.
std::string rule_text(const Record& rule) {
    if (!rule.is_object() || rule.empty()) return "";
    const Record value = rule.value("value", Record(0));
    std::string t = text_of(rule.value("type", Record(""))) == "percent" ? num_txt(value) + "%"
                                                                         : fmt_money(value);
    if (truth_of(rule.value("promo", Record(false))))
        t += truth_of(rule.value("cat", Record(false))) ? " kateqoriya" : " aksiya";
    return t;
}

void destroy_children(ui::Widget* w) {
    std::vector<ui::Widget*> kids;
    for (const auto& child : w->children()) kids.push_back(child.get());
    for (ui::Widget* k : kids) k->destroy();
}

}  // namespace

// ===== Adding goods =====

bool SaleTill::_add_to_cart(const std::string& pid, double qty) {
    const double q = round_places(qty, 3);
    if (pid.empty() || !std::isfinite(qty) || q <= 0 || q > MAX_QUANTITY) return false;
    Record product;
    for (const Record& r : *store().products())
        if (text_of(r.value("id", Record())) == pid) {
            product = r;
            break;
        }
    if (product.is_null()) return false;

    Record& lines = cart();
    if (!lines.is_array()) lines = Record::array();
    bool raised = false;
    for (Record& line : lines)
        if (pid_of(line) == pid) {
            const double sum = round_places(number_of(line.value("quantity", Record(0))) + q, 3);
            if (sum > MAX_QUANTITY) return false;
            line["quantity"] = sum;
            raised = true;
            break;
        }
    if (!raised)
        lines.push_back(Record{{"product", product},
                               {"quantity", q},
                               {"disc", auto_disc(product, _promo_pct, _cat_rules)}});
    _cart_last_pid = pid;
    _refresh_cart();
    return true;
}

// ===== The refresh =====

namespace {

// The bonus row shows, just above the total frame, while a bonus pays part of the sale
// outside the classic layout.
void write_bonus(PosPage& p, double bonus_used, bool classic) {
    if (!p.cart_bonus_row) return;
    if (bonus_used <= 0 || classic) {
        p.cart_bonus_row->pack_forget();
        return;
    }
    if (p.cart_bonus_label) p.cart_bonus_label->configure(Record{{"text", "−" + fmt_money(bonus_used)}});
    if (p.cart_bonus_row->manager().empty() && p._cart_total_frame)
        p.cart_bonus_row->pack(Record{{"fill", "x"},
                                      {"pady", Record::array({0, 6})},
                                      {"before", p._cart_total_frame->outer()}});
}

// The count, the subtotal, the discount, the total, the classic info line, the big band's
// info and the states of the sale and discount buttons.
void write_amounts(PosPage& p, const CartTotals& t, size_t count, const Record& rule,
                   const Record& customer, const Look& look) {
    _cset(p.cart_count_label, Record{{"text", count == 0 ? std::string("0") : std::to_string(count) + " çeşid"}});
    _cset(p.cart_subtotal_label, Record{{"text", fmt_money(t.subtotal)}});
    if (t.discount > 0) {
        const std::string part = rule.is_null() ? "" : "  (" + rule_text(rule) + ")";
        _cset(p.cart_discount_label, Record{{"text", "−" + fmt_money(t.discount) + part}, {"text_color", COLOR_RED}});
    } else {
        _cset(p.cart_discount_label, Record{{"text", "—"}, {"text_color", look._muted()}});
    }
    _cset(p.cart_total_label, Record{{"text", fmt_money(t.total)}});

    if (p.cart_c_info && p.cart_c_info->exists()) {
        std::string info;
        if (t.discount > 0) info = "endirim −" + fmt_money(t.discount);
        if (t.bonus_used > 0) info += (info.empty() ? "" : "  ·  ") + ("bonusla −" + fmt_money(t.bonus_used));
        if (info.empty()) {
            p.cart_c_info->pack_forget();
        } else {
            _cset(p.cart_c_info, Record{{"text", info}});
            if (p.cart_c_info->manager().empty()) p.cart_c_info->pack(Record{{"anchor", "w"}});
        }
    }
    if (p.pos_big_info && p.pos_big_info->exists()) {
        std::string info = fmt_qty(static_cast<double>(count)) + " mal";
        if (t.discount > 0)
            info += "  ·  ara cəm " + fmt_money(t.subtotal) + "\nendirim −" + fmt_money(t.discount);
        if (customer.is_object()) info += "  ·  " + text_of(customer.value("name", Record("")));
        p.pos_big_info->configure(Record{{"text", info}});
    }
    const char* state = count ? "normal" : "disabled";
    _cset(p.checkout_btn, Record{{"state", state}});
    _cset(p.cart_disc_btn, Record{{"state", state}});
}

// One row of the cart list: the name (wrapping inside the cart width), quantity × price
// with the line's own discount, and what the line costs.
void draw_row(ui::ScrollableFrame* scroll, const CartLine& line, int wrap, const Look& look) {
    auto* row = scroll->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 10}});
    row->pack(Record{{"fill", "x"}, {"pady", 3}, {"padx", 2}});
    row->columnconfigure(0, Record{{"weight", 1}});
    row->make<ui::Label>(Record{{"text", line.product.name}, {"font", font_spec(13, true)},
                                {"text_color", look._text()}, {"anchor", "w"},
                                {"justify", "left"}, {"wraplength", wrap}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "w"}, {"padx", 10}, {"pady", Record::array({6, 0})}});
    std::string detail = fmt_qty(line.quantity) + " × " + fmt_money(line.product.price);
    const double ld = line_discount(line);
    if (ld > 0) detail += "   endirim −" + fmt_money(ld);
    row->make<ui::Label>(Record{{"text", detail}, {"font", font_spec(12)},
                                {"text_color", ld > 0 ? COLOR_RED : look._muted()}, {"anchor", "w"}})
        ->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "w"}, {"padx", 10}, {"pady", Record::array({0, 6})}});
    row->make<ui::Label>(Record{{"text", fmt_money(line_net(line))}, {"font", font_spec(14, true)},
                                {"text_color", look._text()}, {"anchor", "e"}})
        ->grid(Record{{"row", 0}, {"column", 1}, {"rowspan", 2}, {"sticky", "e"}, {"padx", 10}});
}

void draw_rows(ui::ScrollableFrame* scroll, const Cart& lines, int cart_width, const Look& look) {
    destroy_children(scroll);
    if (lines.empty()) {
        scroll->make<ui::Label>(Record{{"text", "Səbət boşdur\n\nBarkodu oxudun və ya\nməhsula klikləyin"},
                                       {"font", font_spec(13)}, {"text_color", look._muted()}})
            ->pack(Record{{"pady", 40}});
        return;
    }
    const int wrap = std::max(90, cart_width - 150);
    for (const CartLine& line : lines) draw_row(scroll, line, wrap, look);
}

}  // namespace

void SaleTill::_refresh_cart() {
    if (!cart().is_array() || cart().empty()) {
        cart_discount() = nullptr;
        cart_bonus = 0.0;
    }
    PosPage* p = live_page();
    if (!p) return;
    CartPaletteScope palette(*this);
    Look& look = ctx_.look();
    const Cart lines = cart_of(cart());
    const CartTotals t = cart_totals(lines, discount_rule_of(cart_discount()), cart_bonus);
    write_bonus(*p, t.bonus_used, _pos_cart_c);
    _pos_customer_label_refresh();
    _render_pos_tabs();
    p = live_page();
    if (!p) return;
    write_amounts(*p, t, lines.size(), cart_discount(), cart_customer, look);

    // The rows are drawn again only when what they show changed; a grown cart scrolls to
    // its new last line.
    auto* scroll = dynamic_cast<ui::ScrollableFrame*>(p->cart_scroll);
    if (!scroll) return;
    const std::string sig =
        cart().dump() + "|" + std::to_string(_cart_width) + "|" + (_cart_codes ? "1" : "0");
    if (_cart_rows_owner == scroll->path() && sig == _cart_rows_sig) return;
    const bool grew = _cart_rows_owner == scroll->path() && !lines.empty();
    _cart_rows_owner = scroll->path();
    _cart_rows_sig = sig;
    draw_rows(scroll, lines, _cart_width, look);
    if (grew)
        host_.schedule("_cart_scroll_bottom", 30, [this] {
            if (PosPage* page = live_page())
                if (auto* s = dynamic_cast<ui::ScrollableFrame*>(page->cart_scroll)) s->scroll_to(1.0);
        });
}

// ===== Clearing and the cart-delete permission =====

void SaleTill::_clear_cart() {
    if (!cart().is_array() || cart().empty()) return;
    if (!ctx_.dialogs().ask_yes_no("Səbət", "Səbəti təmizləmək istəyirsiniz?")) return;
    if (!_cart_del_ok("Səbət təmizlənir (" + std::to_string(cart().size()) + " mal)")) return;
    cart() = Record::array();
    cart_discount() = nullptr;
    cart_customer = nullptr;
    cart_bonus = 0.0;
    _refresh_cart();
    _focus_search();
}

bool SaleTill::_cart_del_ok(const std::string& reason, bool qty_only) {
    if (ctx_._is_admin()) return true;
    if (!truth_of(store().pos_code_set("cartdel"))) return true;
    if (qty_only && text_of(ctx_._get_meta("cartdel_qty", "1")) == "0") return true;

    const std::optional<std::string> typed = ctx_.dialogs().ask_secret(
        CART_DEL_TITLE, reason + "\n\nAdmin kodunu yazın və ya Admin kartını oxudun:");
    host_.schedule("_refocus_pos", 80, [this] { _refocus_pos(); });
    if (!typed) return false;
    bool right = false;
    try {
        right = truth_of(store().check_pos_code("cartdel", *typed));
    } catch (const ValidationError& e) {
        // Too many wrong codes: the store has locked the code for a while.
        ctx_.dialogs().warning(CART_DEL_TITLE, e.what());
        return false;
    }
    const Record& user = ctx_.signed_in_user();
    const std::string details =
        reason + " • " + (user.is_object() ? text_of(user.value("username", Record(""))) : std::string());
    if (right) {
        store().audit("Səbətdən silmə (kodla)", details);
        return true;
    }
    store().audit("Səbətdən silmə kodu səhv", details);
    _flash("✗ Kod səhvdir — silinmədi", COLOR_RED);
    ui::Tk::get().try_call({"bell"});
    return false;
}

// ===== The discount, the customer and the quantity of the last line =====

void SaleTill::_open_cart_discount() {
    if (!cart().is_array() || cart().empty()) {
        _flash("Səbət boşdur", COLOR_AMBER);
        return;
    }
    // The discount dialog comes with the cart module.
}

bool SaleTill::_has_customer_label() const {
    PosPage* p = const_cast<SaleTill*>(this)->live_page();
    return p && p->cart_customer_label;
}

// The customer picker comes with the customers module.
void SaleTill::_open_customer_dialog() {}

ui::Flow SaleTill::_pos_qty_last() {
    if (!_pos_alive()) return ui::Flow::Break;
    if (!cart().is_array() || cart().empty()) {
        _flash("Səbət boşdur — əvvəl malı vurun, sonra * basıb sayı yazın", ctx_.look()._muted());
        return ui::Flow::Break;
    }
    if (PosPage* p = live_page(); p && p->search_var && _pos_search_kept()) p->search_var->set("");
    _pos_kept_q.clear();

    Record* line = &cart().back();
    for (Record& l : cart())
        if (!_cart_last_pid.empty() && pid_of(l) == _cart_last_pid) line = &l;
    const double old_qty = number_of(line->value("quantity", Record(0)));
    const std::string name = text_of(product_member(*line, "name"));
    const std::optional<std::string> typed =
        ctx_.dialogs().ask_value("Miqdar", name + "\n\nYeni miqdarı yazın:", fmt_qty(old_qty));
    host_.schedule("_refocus_pos", 80, [this] { _refocus_pos(); });
    if (!typed) return ui::Flow::Break;
    const std::optional<double> q = typed_quantity(*typed);
    if (!q) {
        ctx_.dialogs().warning("Miqdar", "Miqdar müsbət rəqəm olmalıdır.");
        return ui::Flow::Break;
    }
    if (*q < old_qty &&
        !_cart_del_ok("Miqdar azaldılır: " + name + " (" + fmt_qty(old_qty) + " → " + fmt_qty(*q) + ")", true))
        return ui::Flow::Break;
    (*line)["quantity"] = *q;
    _refresh_cart();
    return ui::Flow::Break;
}

void SaleTill::_return_cart() {}

// ===== The cart palette =====

std::optional<Record> SaleTill::_cart_pal_on() {
    std::optional<Record> kept = host_.palette();
    host_.palette() = host_.cart_palette();
    return kept;
}

void SaleTill::_cart_pal_off(const std::optional<Record>& kept) { host_.palette() = kept; }

}  // namespace varokan::app
