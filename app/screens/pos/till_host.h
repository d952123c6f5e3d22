// What the sale screen asks of the window beyond its AppContext: the page cache, the
// signed-in user's shift and till mode, this computer's layout choices and till name, the
// line icons, the shift-closed panel, the live cart the window keeps (its exit question
// and the login panel read and empty it) and the window's own timers and focus.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

#include "store/cart.h"
#include "store/record.h"
#include "ui/images.h"
#include "ui/tcl.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::ui {
class RootWindow;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class TillHost {
  public:
    virtual ~TillHost() = default;

    // ----- The window -----
    virtual ui::RootWindow& till_window() = 0;
    // The shop settings as read at start (`pos_pay_key`...).
    virtual const Record& shop_settings() const = 0;

    // ----- The page cache -----
    // The cached page of `view` while it still lives in the page area, else null.
    virtual ui::Widget* cached_page(const std::string& view) const = 0;
    virtual void cache_page(const std::string& view, ui::Widget* page) = 0;
    // Destroys every cached page and empties the cache.
    virtual void invalidate_views() = 0;

    // ----- The session -----
    // The signed-in user's newest open shift; null when none or nobody.
    virtual Record my_shift() const = 0;
    // A till-only user: the page is built fresh on every visit.
    virtual bool kiosk() const = 0;
    // The shift-closed panel in the page area; opening the shift navigates to `after`.
    virtual void show_open_shift_panel(const std::string& after) = 0;
    // The till-mode bar (till screens, theme, minimise, exit; the user label only with
    // `show_user`) packed at the right of `parent`.
    virtual ui::Widget* kiosk_nav(ui::Widget* parent, bool show_user) = 0;

    // ----- This computer -----
    // The layout choices {"pos": text, "admin": text} of the network file.
    virtual const Record& lay_cfg() = 0;
    // The product tile size key the window keeps for this computer (none: not read yet).
    virtual std::optional<std::string>& tile_key() = 0;
    // The till name of this computer for the signed-in user.
    virtual std::string terminal_name() const = 0;
    // A drawn line icon of `kind`, size × size; an empty image when icons cannot be drawn.
    virtual ui::ThemedImage ico(const std::string& kind, const std::string& color, int size) = 0;
    // Runs `fn` `ms` from now as the window's timed job `job` (tests read the schedule).
    virtual std::string schedule(const std::string& job, int ms, ui::Callback fn) = 0;

    // ----- The palette -----
    // The window's palette override in force (card, bg, border, text, muted, acc; none: the
    // design's own colours); the cart column sets it while it builds and puts it back.
    virtual std::optional<Record>& palette() = 0;
    // The shop's cart colour theme for the present appearance; none when no theme is chosen.
    virtual std::optional<Record> cart_palette() = 0;
    // The shop's product-grid colour theme (meta `grid_theme`, read once per window) for
    // the present appearance; none when no theme is chosen.
    virtual std::optional<Record> grid_palette() = 0;

    // ----- The live cart the window keeps -----
    virtual SaleCart& cart() = 0;  // its lines and the whole cart's discount rule
};

}  // namespace varokan::app
