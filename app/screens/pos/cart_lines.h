// Small readings of cart lines and the catalogue shared by the cart's source files.
#pragma once

#include <string>

#include "store/audit_rules.h"
#include "store/cart.h"
#include "store/editions.h"
#include "store/pricing.h"
#include "store/record.h"
#include "store/store_interface.h"

namespace varokan::app {

// The product id of a cart line as text; "" when the line holds no product id.
inline std::string line_pid(const Record& line) { return text_of(member(member(line, "product"), "id")); }
inline std::string line_pid(const CartLine& line) { return line.product.id.value_or(""); }

// The cart's lines as pricing reads them for amounts: the unit price, the quantity and
// the discount rule of each, without the rest of the product copies.
inline Cart priced_cart(const Record& lines) {
    Cart out;
    if (!lines.is_array()) return out;
    out.reserve(lines.size());
    for (const Record& line : lines)
        out.push_back(cart_line_of(Record{{"product", Record{{"price", member(member(line, "product"), "price")}}},
                                          {"quantity", member(line, "quantity")},
                                          {"disc", member(line, "disc")}}));
    return out;
}

// A box line: it carries a non-zero box count.
inline bool is_box_line(const Record& line) { return number_of(member(line, "mk_box")) != 0; }

// The text of a discount rule: "10%" or "12.5%" (six significant digits at most) or
// "2.00 ₼", with " aksiya" for an automatic rule (" kateqoriya" for a category's); "" without
// a rule. A type other than "percent" is an amount.
inline std::string rule_text(const Record& rule) {
    if (!rule.is_object() || rule.empty()) return "";
    const Record& value = member(rule, "value");
    std::string t = text_of(member(rule, "type")) == "percent" ? _fmt(number_of(value)) + "%" : fmt_money(value);
    if (truth_of(member(rule, "promo"))) t += truth_of(member(rule, "cat")) ? " kateqoriya" : " aksiya";
    return t;
}

// Quantities compare with this tolerance.
inline constexpr double QTY_EPS = 1e-9;

}  // namespace varokan::app
