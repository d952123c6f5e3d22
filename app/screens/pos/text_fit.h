// Texts cut to the room a widget gives them, measured the way a themed label lays them
// out: a wrapped text to the whole lines that fit in a height, one line to a width. What
// is cut ends in "…", so the reader sees that there is more.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

// `text` wrapped at `wrap` screen px (0: no wrapping) in the Tk font `font`: the whole
// text when its lines fit in `height` px; otherwise the longest start of it, cut after a
// whole word when one fits, followed by "…", whose lines fit. One line is always kept,
// however little the height.
std::string fit_lines(const std::string& text, const std::string& font, int wrap, int height);

// `text` on one line in the Tk font `font`: whole when it is at most `width` px wide,
// otherwise the longest start of it followed by "…" that is; "…" alone when no start is.
std::string fit_width(const std::string& text, const std::string& font, int width);

// The same, but nothing at all when not even "…" fits in `width`.
std::string fit_width_or_none(const std::string& text, const std::string& font, int width);

// The font option for `text` at `size` points (bold when asked), a point smaller at a
// time while the text is wider than `width` logical pixels at `scaling`, never below
// `smallest`: fixed sizes are chosen for a narrower family than some machines have, and
// an amount shown whole is worth more than a point.
Record fitted_font(const std::string& text, int size, bool bold, int width, double scaling, int smallest);

}  // namespace varokan::app
