// A check for a window's pictures: no text cut off by the widget that shows it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/widget.h"

namespace varokan::testing {

// Every mapped label, button, radio button and check box under `w` is as wide as it asks,
// but for a text that reaches into a button's right-hand padding.
inline void expect_texts_in_place(ui::Widget& w) {
    for (const auto& child : w.children()) {
        const std::string kind = child->kind();
        const int slack = kind == "Button" ? child->px(4) : 0;
        if ((kind == "Label" || kind == "Button" || kind == "RadioButton" || kind == "CheckBox") && child->mapped())
            EXPECT_GE(child->width() + slack, child->req_width()) << kind << " " << text_of(child->cget("text"));
        expect_texts_in_place(*child);
    }
}

// Every mapped label and button under `w` ends within `outer`'s right edge: nothing is
// pushed out of sight on a narrow window.
inline void expect_texts_within(ui::Widget& w, const ui::Widget& outer) {
    const int right = outer.root_x() + outer.width();
    for (const auto& child : w.children()) {
        const std::string kind = child->kind();
        if ((kind == "Label" || kind == "Button") && child->mapped())
            EXPECT_LE(child->root_x() + child->width(), right) << kind << " " << text_of(child->cget("text"));
        expect_texts_within(*child, outer);
    }
}

}  // namespace varokan::testing
