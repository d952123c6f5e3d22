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

// A box line: it carries a non-zero box count.
inline bool is_box_line(const CartLine& line) { return number_of(member(line.rest, "mk_box")) != 0; }
// Notes reservation `res_id` as taken by the line.
inline void note_reservation(CartLine& line, const Record& res_id) {
    Record& res = line.rest["res"];
    if (!res.is_array()) res = Record::array();
    res.push_back(res_id);
}
// Whether the line carries its own member `key` (res, ws, mk_box...).
inline bool has_member(const CartLine& line, const char* key) {
    return line.rest.is_object() && line.rest.contains(key);
}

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

// Drops the lines whose quantity is 0 or below, keeping the others in their order.
inline void drop_empty_lines(Cart& lines) {
    std::erase_if(lines, [](const CartLine& line) { return !(line.quantity > 0); });
}

// Quantities compare with this tolerance.
inline constexpr double QTY_EPS = 1e-9;

}  // namespace varokan::app
