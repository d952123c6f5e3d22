// Lines crossed out on a printed page. The text extractor gives no drawn lines, so the page
// is rendered and each text line is looked at: a crossed-out line has a thin dark run
// through the middle of its glyphs, across most of its width, gaps between words included.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "pdf/page_layout.h"

namespace varokan::pdf {

// A rendered page as ink per pixel: 0 for paper, 255 for full black or a full colour (a red
// or blue pen stroke counts as ink as much as a black one).
// Only a band of the page may be rendered: its pixel rows start at `top`.
struct InkPage {
    int width = 0, height = 0;    // of the band, in pixels
    int top = 0;                  // the band's first pixel row on the whole page
    double scale = 1;             // pixels per page point
    std::vector<uint8_t> ink;     // row after row
    uint8_t at(int x, int y) const {
        return ink[static_cast<size_t>(y - top) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Ink of one 32-bit pixel (0xAARRGGBB): how far its strongest channel falls below white.
inline uint8_t ink_of(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    const uint32_t low = r < g ? (r < b ? r : b) : (g < b ? g : b);
    return static_cast<uint8_t>(255 - low);
}

// Whether a line whose glyphs fill `line` (page points) is crossed out on the page: within
// the middle band of the glyph boxes some pixel row carries one unbroken run of ink over at
// least half the line's width and four times its height, and the ink is thin there (a
// shaded or highlighted line is inked from top to bottom and is not crossed out).
bool crossed_out(const InkPage& page, const Box& line);

// The first and last pixel rows of the page that crossed_out looks at for `line` (first >
// last when none lies in the band): only these need their ink.
std::pair<int, int> looked_at_rows(const InkPage& page, const Box& line);

}  // namespace varokan::pdf
