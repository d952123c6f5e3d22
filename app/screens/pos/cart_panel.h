// The till's cart panel: its column width and the divider that sets it, its redraw (the amounts, the customer label, the held-sale tabs),
// the rows of the cart list, each rewritten only when what its line shows changed, rows of
// lines that left put aside for the next lines, the flash of the line just added or
// changed and the scroll position kept sensible as rows come and go.
//
// The panel draws the typed cart (store/cart.h) of the live sale the till keeps.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/pos/cart_row.h"
#include "app/screens/pos/held_sales.h"
#include "app/screens/pos/pos_layouts.h"
#include "store/cart.h"
#include "store/record.h"

namespace varokan::ui {
struct Event;
}

namespace varokan::app {

class AppContext;
class TillHost;
struct PosPage;

// What the cart panel asks of the till.
class CartPanelHost {
  public:
    virtual ~CartPanelHost() = default;
    virtual LiveSale live_sale() = 0;
    virtual PosPage* page() = 0;
    // The window's side of the till: its palette, timers and window.
    virtual TillHost& till_host() = 0;
    // The product of the line the till wants highlighted once (taken when read).
    virtual std::optional<std::string>& flash_pid() = 0;
    // A wholesale buyer's prices put on the lines, before the rows show them.
    virtual void sync_prices() = 0;
    // The parts around the rows that the redraw brings up to date.
    virtual void customer_label_refresh() = 0;
    virtual void render_held_tabs() = 0;
    virtual void total_fit(int width) = 0;
    // Whether the sale screen is live, and a message on its message line.
    virtual bool alive() = 0;
    virtual void flash(const std::string& text, const std::string& color) = 0;
    // The customer display: whether its window is open, and handing it the cart.
    virtual bool display_open() = 0;
    virtual void display_push() = 0;
    // What a row shows: the classic layout's cart, the column width, the product codes,
    // whether a line's price may be changed, (show cost, show wholesale price) and the
    // quantity of `product` the till may sell (the column width is the panel's own).
    virtual bool classic_cart() const = 0;
    virtual bool show_codes() const = 0;
    virtual bool price_edit() const = 0;
    virtual std::pair<bool, bool> price_flags() = 0;
    virtual double sellable(const Record& product) = 0;
    // What a row's controls do with the line of `pid`.
    virtual void step(const std::string& pid, double delta) = 0;
    virtual void remove(const std::string& pid) = 0;
    virtual void line_discount(const std::string& pid) = 0;
    virtual void quantity_dialog(const std::string& pid) = 0;
    virtual void price_dialog(const std::string& pid) = 0;
};

class CartPanel {
  public:
    CartPanel(AppContext& ctx, CartPanelHost& host) : ctx_(ctx), host_(host) {}

    // The whole redraw: an emptied sale loses its extras, the rows are drawn in the cart
    // palette, then the customer display is served.
    void _refresh_cart();
    void _refresh_cart_impl();
    // Brings the rows of page `p` in line with `lines`; true when a row was added.
    bool _cart_rows_sync(PosPage& p, const Cart& lines);
    // Packs the shown rows in the cart's order `order`, moving as few as it can.
    void _cart_rows_order(PosPage& p, const std::vector<std::string>& order);
    // Highlights the row of the line just added or changed for a moment.
    void _cart_flash(PosPage& p);
    // What a row shows of `line`: it is rewritten only when this changed.
    std::string _cart_row_sig(const CartLine& line, double ld);
    CartRow _cart_row_build(const std::string& pid);
    void _cart_row_update(CartRow& r, const CartLine& line, double ld);
    static void _cart_row_paint(const CartRow& r, const std::string& color);
    void _cart_scroll_fix(bool bottom = false);
    void _cart_scroll_bottom();

    // ----- The divider between the tiles and the cart (cart_divider.cpp) -----
    // The cart column width this computer keeps (its network file's `pos_cart_w2`),
    // limited to 300..640; 450 when it is not a whole number. A computer that keeps none
    // starts from the shop's `pos_cart_w2` (where the width was kept before), else 450.
    int _cart_width_saved();
    // Keeps `width` as this computer's cart column width; false when the network file
    // could not be written (or exists but is not a settings file, and is left alone).
    static bool _cart_width_save(int width);
    // Dragging the divider sets the width; letting go keeps it on this computer.
    void _sash_drag(const ui::Event& e);
    void _sash_release(const ui::Event& e);

    int _cart_width = CART_W_DEFAULT;  // the cart column's width in logical pixels
    int _cart_col = 0;                 // the page grid's column of the cart
    bool _sash_cart_right = false;     // the cart stands right of the divider

    std::string _cart_flash_row;  // the row flashed now ("" none)
    std::string _cart_flash_job;

  private:
    AppContext& ctx_;
    CartPanelHost& host_;
};

}  // namespace varokan::app
