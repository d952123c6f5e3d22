// Texts that a window cuts: a label's or button's text drawn past the edges of its own
// widget (squeezed by its neighbours, or longer than a fixed width), or a widget that runs
// past the right or bottom edge of its window. For the window tests that look at a screen
// at a small window size.
#pragma once

#include <string>
#include <vector>

#include "tests/app/widget_walk.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::testing {

namespace cut_detail {

inline int winfo(const std::string& path, const char* what) {
    return std::stoi(ui::Tk::get().call({"winfo", what, path}));
}

// Whether the text item of the widget at `path` lies within it (2 pixels of slack for the
// canvas's own rounding) and the widget within the window at `top`.
inline bool shown_whole(const std::string& path, const std::string& item, const std::string& top) {
    const std::vector<std::string> box = ui::split_list(ui::Tk::get().call({path, "bbox", item}));
    if (box.size() != 4) return true;  // no text drawn
    const int w = winfo(path, "width"), h = winfo(path, "height");
    if (std::stoi(box[0]) < -2 || std::stoi(box[2]) > w + 2 || std::stoi(box[3]) > h + 2) return false;
    const int right = winfo(path, "rootx") + w, bottom = winfo(path, "rooty") + h;
    return right <= winfo(top, "rootx") + winfo(top, "width") + 2 &&
           bottom <= winfo(top, "rooty") + winfo(top, "height") + 2;
}

}  // namespace cut_detail

// The texts under `w` (labels and buttons that are mapped) that are not shown whole.
inline std::vector<std::string> cut_texts(ui::Widget* w) {
    std::vector<std::string> out;
    const std::string top = ui::Tk::get().call({"winfo", "toplevel", w->path()});
    auto check = [&](ui::Widget* at, const std::string& item) {
        if (ui::Tk::get().call({"winfo", "ismapped", at->path()}) != "1") return;
        const std::string text = text_of(at->cget("text"));
        if (!text.empty() && !cut_detail::shown_whole(at->path(), item, top)) out.push_back(text);
    };
    for (ui::Label* l : widgets_under<ui::Label>(w)) check(l, l->text_item());
    for (ui::Button* b : widgets_under<ui::Button>(w)) check(b, b->text_item());
    return out;
}

}  // namespace varokan::testing
