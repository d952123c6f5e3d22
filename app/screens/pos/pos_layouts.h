// The grid each of the sale screen's four layouts lays the page out in, and the cart
// column's width setting. Plain values: no window needed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// The layouts themselves (key, title, description) are POS_LAYOUTS of app/fixed_tables/tables.h.
bool is_pos_layout(const std::string& key);

// The grid of the page root in one layout: where the product area, the sash, the cart
// column and the layout's extra columns stand, and the rows of header, body and keys.
struct PosGrid {
    int prod_col = 2, sash_col = 1, cart_col = 0;
    std::optional<int> act_col, rail_col;
    int ncol = 3, c0 = 0, top_row = 0, body_row = 1, keys_row = 2;
    bool sash_cart_right = false;  // the cart lies right of the sash
};
// The grid of layout `key`; a key that is no layout gives the classic grid.
PosGrid pos_grid(const std::string& key);

// The cart column's width from the stored `pos_cart_w2` text: a whole number clamped to
// 300..640, 450 when the text is not a whole number.
constexpr int CART_W_DEFAULT = 450, CART_W_MIN = 300, CART_W_MAX = 640;
int cart_width_of(const Record& stored);

}  // namespace varokan::app
