// Finding widgets in a built page: every widget of one kind under a widget, in building
// order, for the window tests that check what a page holds.
#pragma once

#include <functional>
#include <vector>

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

}  // namespace varokan::testing
