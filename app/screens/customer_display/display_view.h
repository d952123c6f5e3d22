// What the customer display shows, worked out without the window: the font sizes for a
// window height, how many cart lines fit, the width of the cart panel, the texts of the
// shown lines and totals, the paid line of the thank-you screen and how a picture fits
// its box. The window (customer_display.h) only puts these on its labels.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app::cdisp {

// The display's colours: a dark scheme of its own, whatever the program's appearance.
inline constexpr const char* BG = "#0b1410";
inline constexpr const char* PANEL = "#111c16";
inline constexpr const char* TOTALS = "#0e1712";
inline constexpr const char* NEWEST_ROW = "#163322";
inline constexpr const char* RULE = "#22c55e";
inline constexpr const char* ACCENT = "#4ade80";
inline constexpr const char* DISCOUNT = "#fbbf24";
inline constexpr const char* CAPTION = "#8fa898";
inline constexpr const char* DETAIL = "#9fb3a6";
inline constexpr const char* WHITE = "#ffffff";
inline constexpr const char* FONT = "Segoe UI";
inline constexpr unsigned char BG_RGB[3] = {11, 20, 16};

// Font point sizes for a layout height (already floored to 300).
struct DisplayFonts {
    int fz = 12;       // the base: cart lines, the discount line and "CƏMİ"
    int shop = 18;     // the shop's name over the cart
    int total = 40;    // the amount to pay
    int welcome = 23;  // the greeting and the thanks
    int sub = 14;      // the line under the greeting
};
DisplayFonts display_fonts(int height);
// The size of the thank-you screen's paid line.
int paid_font(int height, int fz);
// How many cart lines fit: at least 3.
int display_rows(int height, int fz);
// The cart panel's width: 42 % of the window beside advert pictures, all of it without.
int panel_width(int width, bool with_pictures);

struct ShownLine {
    std::string name, amount, detail;
    bool newest = false;
};

// The cart screen's texts for the pushed `state` ({lines: [{name, qty, price, unit}],
// total, discount, bonus}) with room for `rows` lines: the newest lines, oldest first,
// and how many older ones are left out.
struct CartView {
    int left_out = 0;
    std::string overflow;  // "… daha N mal yuxarıda", "" when nothing is left out
    std::vector<ShownLine> lines;
    std::string discount;  // "Endirim / bonus: −…", "" for 0.004 or less
    std::string total;
};
CartView cart_view(const Record& state, int rows);

// "Ödənilən: …" and, with change, "     Qalıq: …", from the sale's `total` and `change`.
std::string paid_line(const Record& sale);

// Where a picture of `pic_w` × `pic_h` goes in a box: the largest size that keeps its
// aspect ratio, centred (an odd remainder leaves the extra pixel right or below).
struct Fit {
    int x = 0, y = 0, width = 1, height = 1;
    bool operator==(const Fit&) const = default;
};
Fit fit_in_box(int pic_w, int pic_h, int box_w, int box_h);

}  // namespace varokan::app::cdisp
