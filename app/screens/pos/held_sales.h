// The till's held sales: up to MAX_POS_TABS sales kept aside in tabs and taken up again,
// and the strip of tab buttons over the cart. The live sale (lines, discount, customer,
// bonus and gift card) is the till's; it belongs to the current tab and is stored into it
// before every change of tab.
//
// A held sale is a snapshot: while its tab is current, the live state is the newer one,
// so everything that goes through all tabs reads the live state for the current position.
//
// Window thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/cart.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;
class TillHost;
struct PosPage;

// A fresh identity for each sale the till opens (a held-sale tab).
uint64_t next_sale_id();

// One held sale: the cart (its lines and discount rule), the customer and the bonus used.
struct HeldSale {
    SaleCart cart;
    Record cust;  // null: none
    double bonus = 0.0;
    Record gift;                   // the gift card applied to this sale; null: none
    uint64_t id = next_sale_id();  // what a gift card applied to this sale names
};

// The live sale on the till, its parts by reference.
struct LiveSale {
    SaleCart& cart;
    Record& cust;
    double& bonus;
    Record& gift;
};

// What the held sales ask of the till.
class HeldSalesHost {
  public:
    virtual ~HeldSalesHost() = default;
    virtual LiveSale live_sale() = 0;
    // The built page while it lives; null otherwise.
    virtual PosPage* page() = 0;
    // The window's side of the till (its palette, for the cart colours of the strip).
    virtual TillHost& till_host() = 0;
    virtual void refresh_cart() = 0;
    virtual void focus_search() = 0;
    virtual void flash(const std::string& text, const std::string& color) = 0;
    // Whether the user may drop cart lines for `reason` (asks for the permission).
    virtual bool may_drop_lines(const std::string& reason) = 0;
    // The cart column's width and whether it is the classic layout's cart.
    virtual int cart_width() const = 0;
    virtual bool classic_cart() const = 0;
};

class HeldSales {
  public:
    HeldSales(AppContext& ctx, HeldSalesHost& host) : ctx_(ctx), host_(host) {}

    static constexpr int MAX_POS_TABS = 6;
    static HeldSale _new_pos_tab();
    void _pos_tabs_init();
    void _pos_store_tab();
    void _pos_load_tab(int i);
    void _pos_switch_tab(int i);
    void _pos_new_tab();
    void _pos_close_tab(std::optional<int> i = std::nullopt);
    void _pos_drop_tab(int i);
    // Draws the held-tab strip in pos_tabs_frame (the cart refresh calls it).
    void _render_pos_tabs();
    // Makes the list of one empty tab when there is none, and keeps _pos_tab_idx on a tab.
    void _pos_tabs_make();
    // The label of tab k in the strip: its number, its line count and its customer.
    std::string _pos_tab_text(int k) const;
    // The identity of the sale now on the till (its tab).
    uint64_t current_id();
    // The line counts of every sale's cart (`live` first, for the current tab), and
    // dropping them all with the live sale's customer and bonus when the user logs out.
    std::vector<size_t> sale_cart_lines(const SaleCart& live) const;
    void drop_held_sales();

    std::optional<std::vector<HeldSale>> _pos_tabs;  // null: not made yet
    int _pos_tab_idx = 0;

  private:
    // The strip's drawing in the palette in force: updated in place while the number of
    // tabs, the layout and the accent stay; built anew otherwise.
    void _render_pos_tabs_impl();
    // The options tab `k` shows: text, fill, hover and text colours.
    std::map<std::string, std::string> _pos_tab_options(int k);
    void _pos_tabs_build(PosPage& p, const std::vector<std::map<std::string, std::string>>& tab_options,
                         const std::string& key);
    // The width the strip may take before it wraps to a second row of buttons.
    int _pos_tabs_limit() const;

    AppContext& ctx_;
    HeldSalesHost& host_;
};

}  // namespace varokan::app
