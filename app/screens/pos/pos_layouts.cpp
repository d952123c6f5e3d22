/*
 * Turns a stored layout key into the grid positions the page's parts are placed by, and a stored
 * width setting into a usable cart width. Neither reports an error: an unknown key falls back to
 * the classic grid and an unreadable width to the default. No state is kept between calls.
 */
#include "app/screens/pos/pos_layouts.h"

#include <algorithm>
#include <cctype>

#include "app/fixed_tables/tables.h"

namespace varokan::app {

bool is_pos_layout(const std::string& key) { return lookup(POS_LAYOUTS(), key) != nullptr; }

PosGrid pos_grid(const std::string& key) {
    PosGrid g;
    const PosLayout layout = pos_layout_of(key).value_or(PosLayout::Classic);
    switch (layout) {
        case PosLayout::Column:
            g.prod_col = 0, g.sash_col = 1, g.cart_col = 2, g.act_col = 3, g.ncol = 4;
            break;
        case PosLayout::Dock:
            g.prod_col = 0, g.sash_col = 1, g.cart_col = 2, g.ncol = 3;
            break;
        case PosLayout::Big:
            g.prod_col = 3, g.sash_col = 2, g.cart_col = 1, g.rail_col = 0, g.ncol = 4;
            break;
        case PosLayout::Classic:
            break;
    }
    // Tests whether a rail column is set, not its number: Big has rail_col 0 and still gets c0 =
    // 1.
    g.c0 = g.rail_col ? 1 : 0;
    g.top_row = layout == PosLayout::Big ? 1 : 0;
    g.body_row = g.top_row + 1;
    g.keys_row = g.top_row + 2;
    g.sash_cart_right = g.cart_col > g.sash_col;
    return g;
}

namespace {

// A whole number written as text (an optional sign, then digits, blanks around allowed).
std::optional<long long> whole_number(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    std::string t = text.substr(a, b - a);
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    // At most 12 digits pass, so std::stoll below cannot overflow. A lone sign or an empty text is
    // refused.
    if (i == t.size() || t.size() - i > 12) return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(t[k]))) return std::nullopt;
    return std::stoll(t);
}

}  // namespace

int cart_width_of(const Record& stored) {
    std::optional<long long> n;
    if (stored.is_number_integer())
        n = stored.get<long long>();
    else if (stored.is_string())
        n = whole_number(stored.get<std::string>());
    // " 500 " gives 500 and "9999" gives 640, but a text of 13 digits counts as no number and
    // gives 450.
    if (!n) return CART_W_DEFAULT;
    return static_cast<int>(std::clamp<long long>(*n, CART_W_MIN, CART_W_MAX));
}

}  // namespace varokan::app
