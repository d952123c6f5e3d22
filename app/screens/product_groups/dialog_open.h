// What the group tools' dialogs share when they open: finding the one open now, and the
// input grab taken a moment after opening.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "ui/window.h"

namespace varokan::app {

// The child window of kind `T` open over `owner`, or null.
template <class T>
T* child_dialog(ui::Widget& owner) {
    for (const auto& child : owner.children())
        if (auto* dialog = dynamic_cast<T*>(child.get())) return dialog;
    return nullptr;
}

// `ms` after now `win` takes the input grab (a window not yet viewable works without it),
// then `then` runs.
void grab_later(ui::Toplevel* win, int ms, std::function<void()> then = {});

// Gives the input grab back to the window `path` (the one that held it when a dialog over
// it opened) when it still exists and is viewable; "" does nothing.
void give_grab_back(const std::string& path);

}  // namespace varokan::app
