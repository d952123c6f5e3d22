// Selling by the box. A product with a box size can be sold by the piece or by the box; a
// box line counts its quantity in pieces (stock, totals and the recorded sale stay in
// pieces) but is named and priced as boxes: "Su (2 qutu)" at the box price spread over
// the pieces, with the box count and the box price kept for the fiscal receipt. The
// piece price and the plain name are kept on the line, so that going back to pieces
// brings them back and a new box count never names the line twice.
//
// Adding by the box runs the same reservation check and expiry warning as adding by the
// piece: reserved goods are not sold past their holders by scanning the box code.
#include <cmath>
#include <cstdlib>

#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/sale_till.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/text_fold.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

std::string whole(double n) { return std::to_string(static_cast<long long>(n)); }

}  // namespace

int SaleTill::_mk_box(const Record& p) {
    const double raw = number_of(member(p, "box_qty"));
    if (!std::isfinite(raw)) return 0;
    const double n = std::trunc(raw);
    if (n <= 1 || n > MAX_QUANTITY) return 0;
    if (store().mode() != "market" || truth_of(member(p, "weighed"))) return 0;
    return static_cast<int>(n);
}

double SaleTill::_mk_box_price(const Record& live, double piece_price) {
    const double own = number_of(member(live, "box_price"));
    const double price = own > 0 ? own : piece_price * _mk_box(live);
    return money(price);
}

void SaleTill::_mk_apply(CartLine& item, const std::string& unit, double n) {
    const Record live = _mk_live(item);
    const int per_box = _mk_box(live);
    Record& own = item.rest;
    if (!own.is_object()) own = Record::object();
    const Record base_price = own.contains("mk_price") ? own["mk_price"] : Record(item.product.price);
    const Record base_name = own.contains("mk_name") ? own["mk_name"] : Record(item.product.name);
    if (unit == "box" && per_box > 0) {
        const double box_price = _mk_box_price(live, number_of(base_price));
        own["mk_price"] = base_price;
        own["mk_name"] = base_name;
        own["mk_box"] = static_cast<long long>(n);
        item.quantity = n * per_box;
        item.fiscal = Record{{"qty", static_cast<long long>(n)}, {"price", box_price}};
        item.product.price = box_price / per_box;
        item.product.name = text_of(base_name) + " (" + whole(n) + " qutu)";
        return;
    }
    for (const char* key : {"mk_price", "mk_name", "mk_box"}) own.erase(key);
    item.fiscal = nullptr;
    item.quantity = n;
    item.product.price = number_of(base_price);
    item.product.name = text_of(base_name);
}

std::string SaleTill::_mk_qty_text(const Record& p, const Record& qty) {
    const int per_box = _mk_box(p);
    if (per_box == 0) return trim(fmt_qty(qty) + " " + text_of(member(p, "unit")));
    const long long t = std::llround(std::nearbyint(number_of(qty)));
    const long long boxes = std::llabs(t) / per_box, rest = std::llabs(t) % per_box;
    std::string text = std::to_string(t) + " əd (" + (t < 0 ? "-" : "") + std::to_string(boxes) + " qt";
    if (rest != 0) text += " " + std::to_string(rest) + " əd";
    return text + ")";
}

bool SaleTill::_mk_set(int idx, const std::string& unit, double n) {
    if (_res_waiting) return false;  // the cart holds still while the reserved-goods warning waits
    if (idx < 0 || idx >= static_cast<int>(cart().size())) return false;
    const CartLine item = cart().lines[idx];
    const std::string pid = line_pid(item);
    const Record live = _mk_live(item);
    const int per_box = std::max(1, _mk_box(live));
    const double pieces = unit == "box" ? n * per_box : n;
    const double held = item.quantity;

    if (n > 0 && pieces > _sell_qty(live) + QTY_EPS && !truth_of(store().allow_negative_stock())) {
        _flash("✗ " + _where() + " cəmi " + _mk_qty_text(live, _sell_qty(live)) + " var", COLOR_RED);
        ui::bell();
        return false;
    }
    if (pieces < held - QTY_EPS) {
        const std::string name = has_member(item, "mk_name") ? text_of(item.rest["mk_name"]) : item.product.name;
        const std::string now = is_box_line(item) ? text_of(item.rest["mk_box"]) + " qutu" : fmt_qty(held);
        const std::string what = "Azalt: " + name + "  " + now + " → " + fmt_qty(n) + " " +
                                 (unit == "box" ? "qutu" : "ədəd");
        if (!_cart_del_ok(what, n > 0)) return false;
    }
    Record res_id;
    if (n > 0 && pieces > held + QTY_EPS) {
        const auto [allowed, id] = _res_check(live, py_round(pieces, 3));
        if (!allowed) return false;
        res_id = id;
    }
    // A prompt or a warning waited: the line is found again by its product.
    const int at = _cart_index(pid);
    if (at < 0) return false;
    if (n <= 0) {
        cart().lines.erase(cart().lines.begin() + at);
    } else {
        CartLine& line = cart().lines[at];
        _mk_apply(line, unit, n);
        if (!res_id.is_null()) note_reservation(line, res_id);
        till_.cart_flash_pid = pid;
    }
    _refresh_cart();
    return true;
}

bool SaleTill::_mk_add_box(const Record& product) {
    const int per_box = _mk_box(product);
    const std::string pid = text_of(member(product, "id"));
    if (per_box == 0) return _add_to_cart(pid, 1.0);
    const std::string name = cut_chars(text_of(member(product, "name")), 30);
    if (const int idx = _cart_index(pid); idx >= 0) {
        const CartLine& line = cart().lines[idx];
        if (is_box_line(line)) return _mk_set(idx, "box", number_of(line.rest["mk_box"]) + 1);
        _flash(name + " səbətdə ədədlə var — sayına klikləyib «Qutu» seçin", COLOR_AMBER);
        ui::bell();
        return false;
    }
    const double sellable = _sell_qty(product);
    if (per_box > sellable + QTY_EPS && !truth_of(store().allow_negative_stock())) {
        _flash("✗ " + name + " — " + pylower(_where()) + " cəmi " + _mk_qty_text(product, sellable) + " var",
               COLOR_RED);
        ui::bell();
        return false;
    }
    const Record disc = auto_disc(product, _promo_pct, _cat_rules);
    const auto [allowed, res_id] = _res_check(product, per_box);
    // The warning waited: a line of the product made meanwhile is not doubled.
    if (!allowed || _cart_index(pid) >= 0) return false;
    _cart_append(product, static_cast<double>(per_box), disc, res_id, true);
    return true;
}

}  // namespace varokan::app
