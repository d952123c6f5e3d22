// The wholesale and last-price sync the cart redraw runs before its totals. For a wholesale
// buyer each line sells at the price the buyer paid last time (when the shop uses last
// prices), else at the product's wholesale price, else at its retail price; each re-priced
// line keeps its retail price in `retail` and its price source in `ws`. When the sale has
// no wholesale buyer any more, the retail prices come back. A price set by hand in the
// price dialog and a box line's price belong to their line and are never touched here.
//
// The cart's price switches are read here once, until the sale screen is built again or
// the switches are saved (both empty _ws_flags).
#include <stdexcept>

#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/sale_till.h"
#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// The modes where a customer may buy at wholesale prices.
bool wholesale_mode(const std::string& mode) { return mode == "market" || mode == "aptek" || mode == "telefon"; }

// Whether the line's price belongs to the line itself: typed at the till, or a box price.
bool own_price(const CartLine& line) {
    return text_of(member(line.rest, "ws")) == "manual" || has_member(line, "mk_box");
}

// A price member of a product: absent, empty or zero read as 0; a text that is no number
// is a fault of the product record.
double price_field(const Record& product, const char* key) {
    const Record v = product.value(key, Record());
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return 0.0;
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        size_t used = 0;
        const std::string t = v.get<std::string>();
        try {
            const double d = std::stod(t, &used);
            if (used == t.size()) return d;
        } catch (const std::exception&) {
        }
    }
    throw ValidationError("Malın qiyməti rəqəm deyil: " + text_of(v));
}

// The price a line's product sells at; a price text of its record that is no number is a
// fault of the product record.
double product_price(const CartProduct& product) {
    const Record& v = member(product.record, "price");
    if (v.is_string() && number_of(v) == product.price) (void)price_field(product.record, "price");
    return product.price;
}

}  // namespace

void SaleTill::_ws_read_settings() {
    if (_ws_flags) return;
    try {
        const auto on = [this](const char* key, const char* fallback) {
            return text_of(ctx_._get_meta(key, fallback)) == "1";
        };
        const bool cost = on("pos_show_cost", "");
        const bool wholesale = on("pos_show_wholesale", "");
        _ws_use_last = on("ws_last_price", "1");
        _price_edit = on("pos_price_edit", "");
        _ws_flags = std::make_pair(cost, wholesale);
    } catch (const std::exception&) {
        _ws_flags = std::make_pair(false, false);
        _ws_use_last = true;
        _price_edit = false;
    }
}

std::optional<std::string> SaleTill::_ws_buyer() const {
    if (!cart_customer.is_object() || !truth_of(cart_customer.value("wholesale", Record(false))) ||
        !wholesale_mode(ctx_.mode()))
        return std::nullopt;
    const std::string cid = text_of(cart_customer.value("id", Record()));
    if (cid.empty() || cid == "0") return std::nullopt;
    return cid;
}

void SaleTill::_ws_sync() {
    _ws_read_settings();
    const std::optional<std::string> cid = _ws_buyer();
    if (cid != _ws_cid) {
        _ws_cid = cid;
        _ws_last = Record::object();
        if (cid) try {
                const Record last = store().customer_last_prices(cart_customer.value("id", Record()));
                if (last.is_object()) _ws_last = last;
            } catch (const std::exception&) {
                // Without the buyer's last prices the lines take wholesale or retail prices.
            }
    }
    static const Record no_prices = Record::object();
    const Record& last = _ws_use_last ? _ws_last : no_prices;
    for (CartLine& line : cart().lines) {
        if (!line.product.record.is_object() || own_price(line)) continue;
        CartProduct& product = line.product;
        Record& own = line.rest;
        if (!cid) {
            if (!has_member(line, "retail")) continue;
            product.price = number_of(own["retail"]);
            own.erase("retail");
            own.erase("ws");
            continue;
        }
        const std::string pid = line_pid(line);
        if (pid.empty() || !product.record.contains("price"))
            throw ValidationError("Səbət sətrinin malı natamamdır");
        const double retail = has_member(line, "retail") ? number_of(own["retail"]) : product_price(product);
        double price = retail;
        std::string source;
        // A last price of nothing (a gift, a line given away) is no price to sell at again.
        if (last.contains(pid) && number_of(last[pid]) > 0) {
            price = number_of(last[pid]);
            source = "son";
        } else if (const double ws = price_field(product.record, "wholesale_price"); ws > 0) {
            price = ws;
            source = "topdan";
        }
        product.price = price;
        own["retail"] = retail;
        own["ws"] = source;
    }
}

std::pair<bool, bool> SaleTill::_cart_ws_flags() {
    if (!_ws_flags) {
        try {
            _ws_flags = std::make_pair(text_of(ctx_._get_meta("pos_show_cost", "")) == "1",
                                       text_of(ctx_._get_meta("pos_show_wholesale", "")) == "1");
        } catch (const std::exception&) {
            return {false, false};
        }
    }
    return *_ws_flags;
}

}  // namespace varokan::app
