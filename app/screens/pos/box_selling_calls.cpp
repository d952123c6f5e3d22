// Plain first forms of what the cart's dialogs ask of selling by the box, until selling by
// the box brings its own: the catalogue record of a line's product, the pieces per box, the
// box price, the stock text and setting a line to pieces or boxes.
#include <cmath>

#include "app/colors.h"
#include "app/screens/pos/sale_till.h"
#include "app/text_format.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/tcl.h"

namespace varokan::app {

Record SaleTill::_mk_live(const Record& line) {
    const Record copy = line.is_object() && line.contains("product") ? line["product"] : Record::object();
    const std::string pid = text_of(copy.value("id", Record()));
    if (!pid.empty())
        for (const Record& p : *store().products())
            if (text_of(p.value("id", Record())) == pid) return p;
    return copy;
}

int SaleTill::_mk_box(const Record& product) {
    if (!product.is_object()) return 0;
    const double n = number_of(product.value("box_qty", Record(0)));
    return std::isfinite(n) && n > 1 && n < 1e6 ? static_cast<int>(n) : 0;
}

double SaleTill::_mk_box_price(const Record& live, double piece_price) {
    const double box = number_of(live.value("box_price", Record(0)));
    if (box > 0) return money(box);
    return money(piece_price * _mk_box(live));
}

std::string SaleTill::_mk_qty_text(const Record&, double qty) { return fmt_qty(qty); }

bool SaleTill::_mk_set(Record& line, const std::string& unit, long long n) {
    const Record live = _mk_live(line);
    const int per_box = std::max(1, _mk_box(live));
    const bool boxes = unit == "box";
    const double pieces = static_cast<double>(n) * (boxes ? per_box : 1);
    if (n > 0 && pieces > _sell_qty(live) + 1e-9 && !store().allow_negative_stock()) {
        _flash("✗ " + _where() + " cəmi " + _mk_qty_text(live, _sell_qty(live)) + " var", COLOR_RED);
        ui::Tk::get().try_call({"bell"});
        return false;
    }
    const Record& product = line["product"];
    const std::string pid = text_of(product.value("id", Record()));
    const std::string name = text_of(line.contains("mk_name") ? line["mk_name"] : product.value("name", Record("")));
    const double quantity = number_of(line.value("quantity", Record(0)));
    if (pieces < quantity - 1e-9) {
        const std::string now = number_of(line.value("mk_box", Record(0))) != 0
                                    ? text_of(line["mk_box"]) + " qutu"
                                    : fmt_qty(quantity);
        if (!_cart_del_ok("Azalt: " + name + "  " + now + " → " + std::to_string(n) + " " +
                              (boxes ? "qutu" : "ədəd"),
                          n > 0))
            return false;
    }
    Record* kept = _cart_line_of(pid);
    if (!kept) return false;
    if (n <= 0) {
        Record rest = Record::array();
        for (const Record& l : cart())
            if (&l != kept) rest.push_back(l);
        cart() = rest;
        _refresh_cart();
        return true;
    }
    // Members are set on the line before its product is written: a new member of a record
    // moves the members held in it.
    const double base_price =
        number_of(kept->contains("mk_price") ? (*kept)["mk_price"] : (*kept)["product"].value("price", Record(0)));
    if (boxes) {
        const double box_price = _mk_box_price(live, base_price);
        (*kept)["mk_price"] = base_price;
        (*kept)["mk_name"] = name;
        (*kept)["mk_box"] = n;
        (*kept)["fiscal"] = Record{{"qty", n}, {"price", box_price}};
        (*kept)["quantity"] = pieces;
        (*kept)["product"]["price"] = box_price / per_box;
        (*kept)["product"]["name"] = name + " (" + std::to_string(n) + " qutu)";
    } else {
        for (const char* k : {"mk_price", "mk_name", "mk_box", "fiscal"}) kept->erase(k);
        (*kept)["quantity"] = pieces;
        (*kept)["product"]["price"] = base_price;
        (*kept)["product"]["name"] = name;
    }
    _cart_last_pid = pid;
    _refresh_cart();
    return true;
}

}  // namespace varokan::app
