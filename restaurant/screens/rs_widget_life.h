// The two checks the restaurant's screens make on widgets that a rebuild may have taken
// away: whether one, kept with its Tk path, is still shown, and emptying a panel.
#pragma once

#include <string>
#include <vector>

#include "ui/widget.h"
#include "ui/window_exists.h"

namespace varokan::restaurant {

// Whether `w`, kept under `path`, is still shown.
inline bool rs_widget_alive(const ui::Widget* w, const std::string& path) {
    return w && !path.empty() && ui::window_exists(path);
}

// Destroys every child of `w` (through a copy of the list: destroying one changes it).
inline void rs_destroy_children(ui::Widget* w) {
    std::vector<ui::Widget*> old;
    for (const auto& child : w->children()) old.push_back(child.get());
    for (ui::Widget* c : old) c->destroy();
}

}  // namespace varokan::restaurant
