// The colour design chooser of the Look page (retail shop mode): a row of four small drawn
// tiles, one per design of DESIGNS (menu strip, card with a price, button, name), each in
// the colours it would give in the appearance in force. A click on a tile stores the key in
// the shop-wide meta key `ui_design`, applies the design on this computer, writes an audit
// row and rebuilds the shell and the screen, which draws the chooser anew with its mark.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;
class LookHost;

// The tile colours of the design `key` in the dark or light appearance: bg, card, side,
// text, muted, border and acc. The classic design (and a key DESIGNS lacks) takes the
// classic look kept by the first `apply_design`, or the colours in force before that.
Record design_tile_colors(const std::string& key, bool dark);

class DesignChooser {
  public:
    // `host` rebuilds the window after a pick; without one (a window that has none) the
    // pick is stored and applied only.
    DesignChooser(AppContext& ctx, LookHost* host) : ctx_(ctx), host_(host) {}

    // Builds the heading, the row of tiles and the hint into `parent` with pack; reads
    // `ui_design` once.
    void _design_tiles(ui::Widget* parent);
    // Makes `key` the design in force: nothing when it is stored already; a refused store
    // write is shown and stops the pick before anything changed. The rebuild runs once the
    // event loop is back, since it ends the page this chooser belongs to.
    void _set_design(const std::string& key);

  private:
    // One tile in `row`, not yet placed.
    ui::Widget* tile(ui::Widget* row, const std::string& key, const Record& design,
                     bool selected, bool dark);
    AppContext& ctx_;
    LookHost* host_;
};

}  // namespace varokan::app
