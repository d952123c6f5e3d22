// A product tile as one pointer target: a click anywhere on it picks the product, a right
// click opens its menu, and a finger drag over it scrolls instead of picking.
//
// Tk hands a pointer event to the innermost widget under the pointer (a release to the
// widget that got the press) and not to its parents, so every widget of the tile is bound.
// Each binding replaces the one before on that widget: a tile bound twice reacts once.
#include <algorithm>
#include <exception>
#include <functional>

#include "app/app_context.h"
#include "app/screens/pos/tile_grid.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/variable.h"

namespace varokan::app {

namespace {

// Runs `bind_one` on `widget` and on each of its descendants, depth first, in the order
// they were made. Widgets put on the tile later keep their own handlers.
void bind_walk(ui::Widget* widget, const std::function<void(ui::Widget*)>& bind_one) {
    if (!widget) return;
    bind_one(widget);
    for (const auto& child : widget->children()) bind_walk(child.get(), bind_one);
}

}  // namespace

void TileGrid::_bind_tile(ui::Widget* widget, const std::string& pid) {
    bind_walk(widget, [this, pid](ui::Widget* w) {
        w->bind("<ButtonRelease-1>", [this, pid](const ui::Event&) {
            host_._pos_pick(pid);
            return ui::Flow::Break;
        });
    });
}

void TileGrid::_bind_rc(ui::Widget* widget, const std::string& pid) {
    bind_walk(widget, [this, pid](ui::Widget* w) {
        w->bind("<Button-3>", [this, pid](const ui::Event& e) {
            _tile_menu(e, pid);
            return ui::Flow::Break;
        });
    });
}

void TileGrid::_bind_recursive(ui::Widget* widget, const std::string& pid) {
    bind_walk(widget, [this, pid](ui::Widget* w) {
        w->bind("<ButtonPress-1>", [this](const ui::Event& e) {
            _touch_press(e);
            return ui::Flow::Go;
        });
        w->bind("<B1-Motion>", [this](const ui::Event& e) {
            _touch_move(e);
            return ui::Flow::Go;
        });
        // A press that turned into a finger scroll picks nothing on its release.
        w->bind("<ButtonRelease-1>", [this, pid](const ui::Event&) {
            if (_touch_dragged()) return ui::Flow::Go;
            host_._pos_pick(pid);
            return ui::Flow::Break;
        });
    });
}

bool TileGrid::_can_edit_products() {
    if (ctx_._is_admin()) return true;
    const std::vector<std::string> views = ctx_._allowed_views();
    return std::any_of(views.begin(), views.end(),
                       [](const std::string& v) { return v == "products" || v == "inventory"; });
}

}  // namespace varokan::app
