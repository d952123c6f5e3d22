// The small pieces the cash-desk designs are drawn from: fonts, transparent frames, a text
// label, a round dot and a line of a caption at the left and a figure at the right.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

inline Record desk_font(int size, bool bold = false) {
    return Record{{"size", size}, {"weight", bold ? "bold" : "normal"}};
}

inline Record desk_pads(int before, int after) { return Record::array({before, after}); }

// A frame without fill or corners, not placed; `more` adds or replaces options.
inline ui::Frame* desk_frame(ui::Widget* parent, const Record& more = Record::object()) {
    Record o{{"fg_color", "transparent"}, {"corner_radius", 0}};
    o.update(more);
    return parent->make<ui::Frame>(o);
}

// A label of `text` in `size` (bold or not) and `color`, not placed; `more` adds options.
inline ui::Label* desk_text(ui::Widget* parent, const std::string& text, int size, bool bold,
                            const std::string& color, const Record& more = Record::object()) {
    Record o{{"text", text}, {"font", desk_font(size, bold)}, {"text_color", color}};
    o.update(more);
    return parent->make<ui::Label>(o);
}

// A 10 × 10 round dot in `color`, packed at the left 8 px before what follows.
inline void desk_dot(ui::Widget* row, const std::string& color) {
    row->make<ui::Frame>(
           Record{{"width", 10}, {"height", 10}, {"corner_radius", 5}, {"fg_color", color}})
        ->pack(Record{{"side", "left"}, {"padx", desk_pads(0, 8)}});
}

// A 1 px high line in `color`, not placed.
inline ui::Frame* desk_rule(ui::Widget* parent, const std::string& color) {
    return parent->make<ui::Frame>(
        Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", color}});
}

// A line, not placed, of a caption at the left and a figure at the right, both in `size` and
// `height` high. The figure is packed first: a line too narrow for both cuts the end of the
// caption, never the figure.
inline ui::Frame* desk_pair(ui::Widget* parent, const std::string& left,
                            const std::string& left_color, const std::string& right,
                            const std::string& right_color, int size, int height) {
    auto* line = desk_frame(parent);
    auto* caption =
        desk_text(line, left, size, false, left_color, Record{{"height", height}, {"anchor", "w"}});
    desk_text(line, right, size, false, right_color, Record{{"height", height}})
        ->pack(Record{{"side", "right"}});
    caption->pack(Record{{"side", "left"}});
    return line;
}

}  // namespace varokan::app
