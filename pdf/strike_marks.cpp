#include "pdf/strike_marks.h"

#include <algorithm>
#include <cmath>

namespace varokan::pdf {

namespace {

// Ink from this level counts: a thin antialiased stroke between two pixel rows keeps about
// half of its darkness in each.
constexpr uint8_t INK = 96;
// The band looked at, as shares of the glyph boxes' height from their top: a line through
// the text lies in it, the table's rules above and below it and an underline do not.
constexpr double BAND_TOP = 0.25, BAND_BOTTOM = 0.78;

int longest_run(const InkPage& page, int y, int x0, int x1) {
    int best = 0, run = 0;
    for (int x = x0; x < x1; ++x) {
        run = page.at(x, y) >= INK ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

}  // namespace

std::pair<int, int> looked_at_rows(const InkPage& page, const Box& line) {
    const int last_row = page.top + page.height - 1;
    auto px = [&](double v) { return static_cast<int>(std::lround(v * page.scale)); };
    return {std::max(page.top, px(line.y0 + BAND_TOP * line.height())),
            std::min(last_row, px(line.y0 + BAND_BOTTOM * line.height()))};
}

bool crossed_out(const InkPage& page, const Box& line) {
    if (page.width <= 0 || page.height <= 0) return false;
    auto px = [&](double v) { return std::clamp(static_cast<int>(std::lround(v * page.scale)), 0, page.width); };
    const int x0 = px(line.x0), x1 = px(line.x1);
    const auto [y0, y1] = looked_at_rows(page, line);
    const int height_px = std::max(1, static_cast<int>(std::lround(line.height() * page.scale)));
    const int need = std::max((x1 - x0) / 2, 4 * height_px);
    if (x1 - x0 < need) return false;
    int inked_rows = 0;
    for (int y = y0; y <= y1; ++y)
        if (longest_run(page, y, x0, x1) >= need) ++inked_rows;
    // A stroke is a few pixel rows thick; a filled band covers the whole middle.
    const int thin = std::max(3, static_cast<int>(0.3 * height_px));
    return inked_rows > 0 && inked_rows <= thin;
}

}  // namespace varokan::pdf
