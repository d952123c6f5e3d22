// Small readings of cart lines and the catalogue shared by the cart's source files.
#pragma once

#include <string>

#include "store/editions.h"
#include "store/pricing.h"
#include "store/record.h"
#include "store/store_interface.h"

namespace varokan::app {

// The product id of a cart line as text; "" when the line holds no product id.
inline std::string line_pid(const Record& line) { return text_of(member(member(line, "product"), "id")); }

// The first record of the catalogue whose id is `pid`; null when none.
inline Record catalogue_product(const StoreInterface& st, const std::string& pid) {
    const ProductList list = st.products();
    if (!list) return nullptr;
    for (const Record& r : *list)
        if (text_of(member(r, "id")) == pid) return r;
    return nullptr;
}

// A box line: it carries a non-zero box count.
inline bool is_box_line(const Record& line) { return number_of(member(line, "mk_box")) != 0; }

// The text of a discount rule: "10%" or "2.00 ₼", with " aksiya" for an automatic rule
// (" kateqoriya" for a category's); "" without a rule.
inline std::string rule_text(const Record& rule) {
    if (!rule.is_object() || rule.empty()) return "";
    const Record& value = member(rule, "value");
    std::string t = text_of(member(rule, "type")) == "percent" ? num_txt(value) + "%" : fmt_money(value);
    if (truth_of(member(rule, "promo"))) t += truth_of(member(rule, "cat")) ? " kateqoriya" : " aksiya";
    return t;
}

// Quantities compare with this tolerance.
inline constexpr double QTY_EPS = 1e-9;

}  // namespace varokan::app
