// The gift-card label: shop name, title band, amount, card code.
#include <algorithm>
#include <array>

#include "devices/label_layouts.h"
#include "devices/label_metrics.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

// Kept in ASCII, so its byte count below is also its character count (13), and the print jobs,
// which replace other characters with "?", leave it whole.
constexpr std::string_view GIFT_TITLE = "HEDIYYE KARTI";

// The amount's font: the first candidate that fits the width and 22 % of the height, else
// "2" once whether it fits or not.
FontSize amount_size(const std::string& amt, int W, int H, int m) {
    static constexpr std::array<FontSize, 4> CANDIDATES = {
        {{"5", 2}, {"5", 1}, {"4", 1}, {"3", 1}}};
    for (const FontSize& f : CANDIDATES)
        if (wide_width(amt, f.font, f.mul) <= W - 2 * m && cell_height(f.font) * f.mul <= H * 0.22)
            return f;
    return {"2", 1};
}

}  // namespace

// Stacks the rows downward from `y`, each one starting where the last ended, and gives the bars
// what height remains. The result is flagged when a text was lost or the bars had to be forced
// into too little room.
LabelLayout gift_layout(const Record& it, int W, int H, const LabelStyle& style) {
    const int m = W >= 400 ? 12 : 8;
    const bool big = W >= 400 && H >= 280;
    std::vector<LabelElement> el;
    int y = 6 + style_dots(style.top_mm);

    LabelText shop = label_text(field(it, "store"));
    bool lost = shop.lost;
    if (!shop.text.empty()) {
        shop.text = pyupper(shop.text);
        const std::string sf = big ? "2" : "1";
        // A long shop name is cut to one row, but keeps room for at least 4 characters however
        // narrow the label is.
        cut_to(shop.text, std::max(4, floor_div(W - 2 * m, wide_advance(sf))));
        el.push_back(text_element(std::max(4, floor_div(W - wide_width(shop.text, sf), 2)), y, sf,
                                  1, shop.text));
        y += cell_height(sf) + 6;
    }

    const int title_len = static_cast<int>(GIFT_TITLE.size());
    // Font "4" needs a big label and 16 spare dots beside the title within the band; otherwise the
    // width alone decides between "3" and "2".
    const std::string tf = big && title_len * wide_advance("4") <= W - 2 * m - 16 ? "4"
                           : W >= 300                                             ? "3"
                                                                                  : "2";
    const int bh = cell_height(tf) + 10;
    // The band goes in before its title: ZPL jobs write elements in this order, and the title's
    // reversed text needs the black box already under it. TSPL jobs reverse the box area after all
    // other elements.
    el.push_back(box_element(m, y, W - 2 * m, bh));
    const int tx = std::max(m + 4, floor_div(W - title_len * wide_advance(tf), 2));
    el.push_back(text_element(tx, y + 5, tf, 1, std::string(GIFT_TITLE), "rtext"));
    el.push_back(text_element(tx + 1, y + 5, tf, 1, std::string(GIFT_TITLE), "rtext"));
    y += bh + 8;

    const LabelText price = label_text(field(it, "price"));
    lost = lost || price.lost;
    // Dropping ".00" shortens a whole amount, "100.00" to "100", which may let it take a larger
    // font.
    const std::string amt = without(price.text, ".00");
    const FontSize af = amount_size(amt, W, H, m);
    const int ax = std::max(m, floor_div(W - wide_width(amt, af.font, af.mul), 2));
    el.push_back(text_element(ax, y, af.font, af.mul, amt));
    el.push_back(text_element(ax + 1, y, af.font, af.mul, amt));
    y += cell_height(af.font) * af.mul + 8;

    const std::string code = varokan::trim(field(it, "barcode"));
    if (code.empty()) return {std::move(el), lost};
    const int modules = bar_modules(code);
    const int room = W - 2 * m;
    // The widest module of 3, 2 or 1 dots that fits: 101 modules take 303 of the 376 dots at W
    // 400, and 202 of the 224 at W 240.
    const int mod = modules * 3 <= room ? 3 : modules * 2 <= room ? 2 : 1;
    const int bars_w = modules * mod;
    const std::string cf = wide_width(code, "2") <= W - 8 ? "2" : "1";
    bool over = false;
    // Leaves room for the code's text and 6 dots, with bars at most 90 high. Under 24 dots they
    // are drawn 24 high and the label is flagged.
    int bar_h = std::min(90, H - y - cell_height(cf) - 6);
    if (bar_h < 24) bar_h = 24, over = true;
    // Moves bars and code down to share out spare height, and not up, thanks to the `max`. With H
    // 280, y 130, 90-dot bars and a 20-dot text row, 37 dots are free: half is 18, less 3 moves y
    // to 145. It must come before `x` and `line` are used, since both elements are placed from the
    // final `y`.
    y += std::max(0, floor_div(H - y - bar_h - cell_height(cf) - 3, 2) - 3);
    const int x = std::max(4, floor_div(W - bars_w, 2));
    const LabelElement line = text_element(std::max(2, floor_div(W - wide_width(code, cf), 2)),
                                           y + bar_h + 3, cf, 1, code);
    if (!place_barcode(el, barcode_element(x, y, bar_h, mod, code), &line)) over = true;
    return {std::move(el), over || lost};
}

}  // namespace varokan::devices
