// What the window and other screens ask of the sale and receiving screens, and what the sale
// screen keeps between its builds (a screen object ends when another view opens). The
// window reaches it through its context; until the sale screen brings its own, the window
// holds `NullTill`: the sale screen is never live and its messages show nothing.
//
// Everything here runs on the window thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/cart.h"
#include "store/record.h"

namespace varokan::app {

// The sale screen's choices and marks that outlive one build of it.
struct TillState {
    std::optional<bool> pos_img_on;             // product pictures on the tiles; none: not read yet
    bool cart_codes = false;                    // the cart shows product codes
    std::optional<std::string> cart_flash_pid;  // the cart line flashed last
    Record cart_gift;                           // null: no gift card applied
};

class TillPort {
  public:
    virtual ~TillPort() = default;

    // Whether the sale screen is built and takes keys.
    virtual bool _pos_alive() const = 0;
    // Puts the focus in the sale screen's search entry.
    virtual void _focus_search() = 0;
    // The sale screen's short message line; harmless while the screen is not built.
    virtual void _flash(const std::string& text, const std::string& color) = 0;
    // The message line of the receiving screens ("✓ ..." or "✗ ..."), shown `ms`
    // milliseconds; harmless after the receiving screen has closed.
    virtual void _recv_flash(const std::string& text, const std::string& color, int ms = 2500) = 0;
    // The fiscal register's notice on the sale screen's message line: green (`ok`, success
    // or progress) or red (a failure, cut short), cleared after a while and never over a
    // scan error; dropped while the screen is not built. Never throws.
    virtual void _fiscal_msg(bool ok, const std::string& text) {
        (void)ok;
        (void)text;
    }
    // Brings the header's fiscal badge up to date with the unsent count; harmless without
    // a badge. Never throws.
    virtual void _fiscal_badge_refresh() {}
    // This computer's alert sound, off the window thread.
    virtual void _alert_sound() {}
    // The category discount and bonus rules the till applies from now on (`cat_rules` of
    // the store), handed over after they changed; harmless without a sale screen.
    virtual void _set_cat_rules(const Record& rules) { (void)rules; }
    // The settings pages stored the sale screen's chips, gift key, warehouse mode or cart
    // price switches: the cached values go and are read again where next needed.
    virtual void _shop_rules_changed() {}

    virtual TillState& till_state() = 0;

    // The number of lines in the cart of every open sale: the live cart `live` (the
    // window's) first, then the other held sales in tab order. Without held sales there is
    // only the live cart.
    virtual std::vector<size_t> sale_cart_lines(const SaleCart& live) const { return {live.size()}; }
    // Drops every held sale and the live sale's customer and bonus (the user logs out); the
    // window empties its own cart. The next sale screen starts with one empty sale.
    virtual void drop_held_sales() {}

    // The customer display of this computer (its settings card opens, tries and closes
    // it): whether its window is open; opening it when its setting is on or for a `test`
    // (an open one is closed first, so the settings saved last take effect); closing it.
    // Nothing without a sale screen.
    virtual bool _cd_alive() { return false; }
    virtual void _cd_open(bool test = false) { (void)test; }
    virtual void _cd_close() {}
};

// No sale screen yet: never live, no messages; the state starts at its defaults.
class NullTill final : public TillPort {
  public:
    bool _pos_alive() const override { return false; }
    void _focus_search() override {}
    void _flash(const std::string&, const std::string&) override {}
    void _recv_flash(const std::string&, const std::string&, int = 2500) override {}
    TillState& till_state() override { return till_; }

  private:
    TillState till_;
};

}  // namespace varokan::app
