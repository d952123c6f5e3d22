// Finding widgets in a built page: every widget of one kind under a widget, in building
// order, for the window tests that check what a page holds.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/button.h"
#include "ui/label.h"
#include "ui/widget.h"

namespace varokan::testing {

template <class T>
std::vector<T*> widgets_under(ui::Widget* w) {
    std::vector<T*> out;
    std::function<void(ui::Widget*)> walk = [&](ui::Widget* at) {
        for (const auto& child : at->children()) {
            if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
            walk(child.get());
        }
    };
    walk(w);
    return out;
}

// Every text shown under `w`: labels and buttons, in building order; none for no widget.
inline std::vector<std::string> texts_under(ui::Widget* w) {
    std::vector<std::string> out;
    if (!w) return out;
    for (ui::Widget* at : widgets_under<ui::Widget>(w)) {
        if (!dynamic_cast<ui::Label*>(at) && !dynamic_cast<ui::Button*>(at)) continue;
        out.push_back(at->cget("text").get<std::string>());
    }
    return out;
}

// Whether some label or button under `w` shows exactly `text`.
inline bool shows_text(ui::Widget* w, const std::string& text) {
    const std::vector<std::string> all = texts_under(w);
    return std::find(all.begin(), all.end(), text) != all.end();
}

}  // namespace varokan::testing
