// The product tile grid of the sale screen: the goods of the chip and the search text as
// pages of tiles with a paging bar, the signature of a built page and the in-place update
// that only rewrites the stock texts, the tiles themselves and their pictures, this
// computer's tile size, the grid size the product area holds, and a tile as one pointer
// target (a click picks, a right click opens its menu, a finger drag scrolls).
//
// The grid draws into the page the sale screen has built and asks the screen, through its
// `TileGridHost`, for what belongs to the rest of the screen: the chip, the stock figures,
// the quick-pick order, what a pick and the tile menu do. Its sources:
//   tile_grid.cpp       the pages, the signature, the redraw and the in-place update
//   product_tile.cpp    one product tile
//   tile_sizes.cpp      this computer's tile size
//   pos_grid_size.cpp   the grid size, the pictures switch and touch scrolling
//   tile_picking.cpp    a tile as one pointer target
//   product_images.cpp  product pictures on tiles
//
// Window thread only.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/screens/pos/tile_page.h"
#include "store/record.h"
#include "ui/images.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::ui {
struct Event;
class Frame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
struct PosPage;
class TillHost;
struct TillState;
struct TileSize;

// What the tile grid asks of the sale screen it sits in.
class TileGridHost {
  public:
    virtual ~TileGridHost() = default;
    // The widgets of the built page while its root still lives; null otherwise.
    virtual PosPage* live_page() = 0;
    virtual bool _pos_alive() const = 0;
    virtual void _focus_search() = 0;
    // The chip selected now ("" none).
    virtual const std::string& grid_chip() const = 0;
    // The quantity of `p` the till may sell, and a tile's stock text for it.
    virtual double _sell_qty(const Record& p) = 0;
    virtual std::string grid_stock_text(double sq, const std::string& prefix) = 0;
    // The shop's quick-pick order (product ids), the starred goods in that order, and a
    // starred product moved to `where` (a position from 0 as digits, "left" or "right").
    virtual std::vector<std::string> _quick_order() = 0;
    virtual std::vector<std::string> _quick_ids() = 0;
    virtual void _quick_move(const std::string& pid, const std::string& where) = 0;
    // What the tile's parts do: the product picked and the star's quick-pick switch.
    virtual void _pos_pick(const std::string& pid) = 0;
    virtual void _pos_toggle_quick(const std::string& pid) = 0;
};

class TileGrid {
  public:
    TileGrid(AppContext& ctx, TillHost& till_host, TillState& state, TileGridHost& host)
        : ctx_(ctx), till_host_(till_host), state_(state), host_(host) {}

    // ----- The goods, the signature and the redraw -----
    // The goods the grid shows for the chip and the search text, in display order, and the
    // product list they point into (kept alive as long as the answer).
    GridGoods _filtered_products();
    // The page's structure: its goods (all but their stock figures; sold out counts),
    // columns, rows, page, pages, tile size, negative selling, pictures, grid palette,
    // accent and appearance. The same signature lets a redraw only update the stock texts.
    Record _grid_sig(const std::vector<const Record*>& chunk, int cols, int rows, int pages,
                     bool allow_neg);
    // The grid's own colour theme for the appearance in force; none: the window's colours.
    std::optional<Record> _grid_palette();
    // Cancels the delayed grid redraw of the search entry when one is pending.
    void _cancel_grid_job();
    void _refresh_product_grid();
    // Builds one page of tiles into the emptied area.
    void _refresh_product_grid_body(ui::Frame* area);
    // The empty-state text and the paging bar of a built page.
    void _pos_grid_empty(ui::Frame* area, int cols);
    void _pos_grid_pager(ui::Frame* area, int cols, int rows, int page, int pages);
    // Moves the shown page by `step` (-1 or +1), redraws and gives the focus back.
    void _pos_page_move(int step);
    // Rewrites the stock texts of the shown page when its signature still holds; false
    // when the page must be built anew. Never throws.
    bool _grid_update_inplace(ui::Frame* area);

    // ----- Tiles -----
    // One product tile in cell (row, col) of `area`.
    void _pos_tile(ui::Frame* area, const Record& p, int row, int col, const TileSize& t,
                   int colw, const std::string& acc, bool allow_neg);
    // The colour of a tile's stock text for the sellable quantity `sq` of `p`: red when
    // sold out, amber at or below its minimum stock, else the muted colour in force.
    std::string _stock_color(double sq, const Record& p);

    // ----- The tile menu (tile_menu.cpp) -----
    // The right-click menu of product `pid` at the pointer of `e`; its "Yerini yaz…" asks
    // for the place of `pid` (named `name`) among `n` goods, `cur` its place now.
    void _tile_menu(const ui::Event& e, const std::string& pid);
    void _tile_menu_to_pos(const std::string& pid, const std::string& name, int n, int cur);

    // ----- Tile sizes -----
    // This computer's tile size: the network file's `tile_size` read once and kept by the
    // window; a key without a row reads as "M".
    const TileSize& _tile();
    // The width and height of the tile size in force.
    int TILE_W();
    int TILE_H();
    // The size switch's choice `k` (a key the table lacks counts as "M"): kept, written to
    // this computer's network file, the grid redrawn from its first page.
    void _tile_set(const std::string& k);
    // The tile size selector's choice: the same as `_tile_set`.
    void _pos_set_tile_size(const std::string& key);

    // ----- Grid size, pictures and touch scrolling -----
    std::pair<int, int> _pos_grid_size();
    void _pos_resize();
    bool _pos_images();
    // The finger drag is the window's (its touch-scroll kit): the grid's handlers pass the
    // events on, and `_touch_dragged` tells whether the press now held has scrolled.
    void _touch_press(const ui::Event& e);
    void _touch_move(const ui::Event& e);
    bool _touch_dragged() const;
    // The picture of `p` as a `size` x `size` image; empty when it has none or it cannot
    // be read.
    ui::ThemedImage _prod_img(const Record& p, int size);

    // ----- Tile picking and pointer bindings -----
    void _bind_tile(ui::Widget* widget, const std::string& pid);
    void _bind_rc(ui::Widget* widget, const std::string& pid);
    void _bind_recursive(ui::Widget* widget, const std::string& pid);
    bool _can_edit_products();

    // ----- What the grid keeps -----
    int pos_page = 0;
    std::optional<std::pair<int, int>> _pos_dims;
    std::string _grid_job;    // the delayed redraw of the search entry; "" when none
    std::string _grid_query;  // the trimmed search text the shown page was built with
    // Decoded pictures by (product id, picture version, size); an empty image stands for
    // a product whose picture could not be read. Emptied whole when it grows past the bound.
    static constexpr size_t IMG_CACHE_MAX = 600;
    std::map<std::tuple<std::string, std::string, int>, ui::ThemedImage> _img_cache;

  private:
    StoreInterface& store() const;

    AppContext& ctx_;
    TillHost& till_host_;
    TillState& state_;
    TileGridHost& host_;
};

}  // namespace varokan::app
