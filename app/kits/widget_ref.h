// A reference to a child widget that may have ended: the object and its Tk path together,
// so that a new widget at the same address is not taken for the old one.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

struct WidgetRef {
    ui::Widget* page = nullptr;
    std::string path;  // with the pointer, tells a live widget from a new one at the same address
};

// The same child object of `parent` whether or not its Tk window still exists; null once
// the object has ended.
ui::Widget* ref_object(const ui::Widget* parent, const WidgetRef& ref);
// The child of `parent` that `ref` names while it still lives, else null.
ui::Widget* ref_live(const ui::Widget* parent, const WidgetRef& ref);
// Whether two references name the same widget.
inline bool same_ref(const WidgetRef& a, const WidgetRef& b) {
    return a.page == b.page && a.path == b.path;
}

}  // namespace varokan::app
