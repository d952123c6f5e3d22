// The designer's miniature of an A4 sale invoice: fixed sample content drawn in the style
// being edited (family, sizes, weight, dark or light print, the optional barcode and
// discount columns, the signature block), as canvas items on a 420 × 520 canvas. The
// items are worked out without a window (pure, any thread); the designer paints them.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// One canvas item: "rectangle", "text" or "line", its coordinates, its Tk options
// ("-fill", "-outline", "-width", "-text", "-anchor") and, for a text, its font.
struct MiniItem {
    std::string kind;
    std::vector<double> coords;
    Texts options;  // option, value, option, value...
    Texts font;     // family, size in points, weight; empty for rectangles and lines
    bool operator==(const MiniItem&) const = default;
};

inline constexpr int MINI_WIDTH = 420, MINI_HEIGHT = 520;
inline constexpr const char* MINI_BACKGROUND = "#9ca3af";

// The canvas size in points of a page font of `p` CSS pixels: max(5, trunc(p × 1.84 × 0.27)).
int scaled_pt(int p);

// The items of the miniature for `style` (the eight-key A4 style) and the shop's name
// (a sample name when it is empty), in drawing order.
std::vector<MiniItem> a4_miniature(const Record& style, const std::string& shop_name);

}  // namespace varokan::app
