// The clothing label: shop line, then the title and rows on the left beside the price
// column on the right, then the barcode across the bottom.
#include <algorithm>
#include <array>

#include "devices/label_layouts.h"
#include "devices/label_metrics.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

int cell_w(const std::string& font) { return tspl_font(font).width; }

// The label's size class and the running places of one call.
struct Clothing {
    // Label width, label height and side margin, all in dots.
    int W, H, m;
    // Chooses the larger font of each pair or set below.
    bool big;
    std::vector<LabelElement> el;
    // Top of the next block. Only the shop line moves it during the layout; the price column and
    // the title both start from it and answer their own bottoms.
    int y = 0;
    // Once set by any text it stays set, and it is returned with the layout.
    bool lost = false;
};

// Without a shop text nothing is drawn and `y` stays put, so the columns begin higher.
void clothing_shop_line(Clothing& c, const Record& it) {
    LabelText shop = label_text(field(it, "store"));
    c.lost = c.lost || shop.lost;
    if (shop.text.empty()) return;
    shop.text = pyupper(shop.text);
    const std::string sf = c.big ? "2" : "1";
    // Capitals are made before the cut so that the length is measured on the text as drawn. At
    // least four characters are allowed even on a very narrow label.
    cut_to(shop.text, std::max(4, floor_div(c.W - 2 * c.m, wide_advance(sf))));
    c.el.push_back(text_element(std::max(4, floor_div(c.W - wide_width(shop.text, sf), 2)), c.y, sf,
                                1, shop.text));
    c.y += cell_height(sf) + 4;
    c.el.push_back(bar_element("line", c.m, c.y, c.W - 2 * c.m));
    c.y += 6;
}

// The price figures' font: the first candidate that fits the column and 30 % of the
// height, else "5" once; then, for a smaller price scale, the largest size under it.
FontSize price_size(const std::string& price, int bw, int H, int scale) {
    static constexpr std::array<FontSize, 6> CANDIDATES = {
        {{"5", 2}, {"4", 2}, {"5", 1}, {"4", 1}, {"3", 1}, {"2", 1}}};
    const int len = static_cast<int>(price.size());
    FontSize pick{"5", 1};
    for (const FontSize& f : CANDIDATES) {
        // On a label of 400 by 280 dots the column is 160 wide, which leaves 148 for the figures
        // and 84 for their height. "12.50" then needs cells at most 29 dots wide, or 14 when
        // doubled.
        if (len * cell_w(f.font) * f.mul <= bw - 12 && cell_height(f.font) * f.mul <= H * 0.3) {
            pick = f;
            break;
        }
    }
    if (scale >= 100) return pick;
    // The added half dot works as rounding: a picked height of 33 at scale 50 gives 17, so a font
    // 17 dots high still passes.
    const double target = cell_height(pick.font) * pick.mul * scale / 100.0 + 0.5;
    bool found = false;
    // Remains the answer when no size is both low enough and narrow enough, so the price is then
    // drawn unscaled.
    FontSize best = pick;
    // Arrays compare from the first item on: the taller size wins, then the wider, then the higher
    // font number, then the larger multiplier.
    std::array<int, 4> best_key{};
    for (const char* font : {"1", "2", "3", "4", "5"}) {
        for (int mul = 1; mul <= 3; ++mul) {
            if (cell_height(font) * mul > target || len * cell_w(font) * mul > bw - 12) continue;
            const std::array<int, 4> key = {cell_height(font) * mul, cell_w(font) * mul,
                                            font[0] - '0', mul};
            if (!found || key > best_key) best = {font, mul}, best_key = key, found = true;
        }
    }
    return best;
}

// The right column: the price block and the old price under it; answers its bottom.
int price_column(Clothing& c, const Record& it, const LabelStyle& style) {
    LabelText price = label_text(field(it, "price"));
    const LabelText old = label_text(field(it, "old"));
    c.lost = c.lost || price.lost || old.lost;
    // The currency is taken off the figures because the column writes its own "AZN" line below
    // them when the style asks for it.
    price.text = trim_ascii(without(without(price.text, " AZN"), "AZN"));
    const int bw = static_cast<int>(c.W * 0.4);
    // The column ends at the right margin: with W 400 and a margin of 12 it is 160 wide and starts
    // at 228.
    const int bx = c.W - c.m - bw;
    const FontSize pf = price_size(price.text, bw, c.H, style.price_scale);
    const bool white = style.price_bg == "white";
    const char* tk = white ? "text" : "rtext";
    const std::string uf = c.big ? "3" : "2";
    const int figures_h = cell_height(pf.font) * pf.mul;
    // The 16 dots are 6 above the figures, 2 between them and the unit line, and 8 below that
    // line.
    int bh = figures_h + cell_height(uf) + 16;
    if (!white) c.el.push_back(box_element(bx, c.y, bw, bh));
    const int px = bx + floor_div(bw - text_width(price.text, pf.font, pf.mul), 2);
    c.el.push_back(text_element(px, c.y + 6, pf.font, pf.mul, price.text, tk));
    // The same figures again one dot to the right, which thickens the strokes.
    c.el.push_back(text_element(px + 1, c.y + 6, pf.font, pf.mul, price.text, tk));
    // Without the unit line a white column shrinks to the figures plus 12 dots, and the old price
    // moves up; a filled box keeps its height.
    if (style.azn)
        c.el.push_back(text_element(bx + floor_div(bw - 3 * cell_w(uf), 2), c.y + 8 + figures_h, uf,
                                    1, "AZN", tk));
    else if (white)
        bh = figures_h + 12;
    int yb = c.y + bh;
    if (!old.text.empty()) {
        const std::string of = c.big ? "2" : "1";
        const int ow = text_width(old.text, of);
        const int ox = bx + floor_div(bw - ow, 2);
        c.el.push_back(text_element(ox, yb + 4, of, 1, old.text));
        // The strike runs through the middle of the old price and sticks out 2 dots on each side.
        c.el.push_back(bar_element("strike", ox - 2, yb + 4 + cell_height(of) / 2 - 1, ow + 4));
        yb += cell_height(of) + 6;
    }
    return yb;
}

// The title in capitals, bold, in the largest font that fits the left column, else wrapped
// to two lines of the middle font; answers the top of the rows.
int title_lines(Clothing& c, const Record& it, int lw) {
    std::string source = field(it, "title");
    if (source.empty()) source = field(it, "name");
    const LabelText title = label_text(source);
    c.lost = c.lost || title.lost;
    const std::string text = pyupper(title.text);
    const std::array<const char*, 3> fonts = c.big ? std::array<const char*, 3>{"4", "3", "2"}
                                                   : std::array<const char*, 3>{"3", "2", "1"};
    // The middle font is the fallback when none fits. A big label tries "4", "3" and "2", then
    // wraps in "3" rather than in the smallest.
    std::string tf = fonts[1];
    for (const char* f : fonts) {
        if (wide_width(text, f) <= lw) {
            tf = f;
            break;
        }
    }
    // The width is tested again because the loop leaves the middle font both when it fits and when
    // nothing did.
    const std::vector<std::string> lines =
        wide_width(text, tf) > lw
            ? wrap_label_text(text, std::max(4, floor_div(lw, wide_advance(tf))), 2)
            : std::vector<std::string>{text};
    int ly = c.y;
    for (const std::string& line : lines) {
        c.el.push_back(text_element(c.m, ly, tf, 1, line));
        c.el.push_back(text_element(c.m + 1, ly, tf, 1, line));
        ly += cell_height(tf) + 4;
    }
    return ly + 2;
}

// Whether a row value is given: not absent, false, zero, nor empty or blank.
bool row_given(const Record& v) {
    if (v.is_null() || (v.is_boolean() && !v.get<bool>())) return false;
    // Only the number 0 counts as not given; the text "0" is drawn as a row.
    if (v.is_number() && v.get<double>() == 0) return false;
    return !varokan::trim(text_of(v)).empty();
}

// A row's value broken for the room of `room` characters: the words that fit, and the rest.
std::pair<std::string, std::string> split_value(const std::string& value, int room) {
    std::vector<std::string> words;
    for (size_t at = 0; at < value.size();) {
        const size_t start = value.find_first_not_of(" \t\r\n\f\v", at);
        if (start == std::string::npos) break;
        size_t end = value.find_first_of(" \t\r\n\f\v", start);
        if (end == std::string::npos) end = value.size();
        words.push_back(value.substr(start, end - start));
        at = end;
    }
    std::string first;
    size_t taken = 0;
    while (taken < words.size()) {
        // The trim removes the joining space that comes before the very first word, so it does not
        // count against the room.
        const std::string longer = trim_ascii(first + " " + words[taken]);
        if (static_cast<int>(longer.size()) > room) break;
        first = longer;
        ++taken;
    }
    // Not even the first word fits, so it is broken at the room: "multicolour" with room for 5
    // gives "multi" and "colour".
    if (first.empty()) {
        const size_t cut = std::min(value.size(), static_cast<size_t>(std::max(0, room)));
        return {value.substr(0, cut), trim_ascii(value.substr(cut))};
    }
    std::string rest;
    for (size_t i = taken; i < words.size(); ++i) rest += (rest.empty() ? "" : " ") + words[i];
    return {first, rest};
}

// The rows Model, Olcu, Reng, Brend that are given, as far as they stay clear of the bottom
// 40 dots; answers the top below them.
int detail_rows(Clothing& c, const Record& it, int ly, int yb, int lw) {
    static constexpr std::array<std::pair<const char*, const char*>, 4> ROWS = {
        {{"Model", "model"}, {"Olcu", "size"}, {"Reng", "color"}, {"Brend", "brand"}}};
    std::vector<std::pair<std::string, std::string>> rows;
    int lab_w = 2;
    for (const auto& [label, key] : ROWS) {
        const Record& v = member(it, key);
        if (!row_given(v)) continue;
        const LabelText value = label_text(text_of(v));
        c.lost = c.lost || value.lost;
        rows.emplace_back(label, value.text);
        // The longest given label sets the column for all rows, plus a colon and a space: 7
        // characters with "Model", 6 when only "Olcu" is given.
        lab_w = std::max(lab_w, static_cast<int>(std::string_view(label).size()) + 2);
    }
    const std::string rf = c.big ? "2" : "1";
    const int lh = cell_height(rf) + 5;
    const auto fits = [&](int top) { return top + cell_height(rf) <= c.H - 40; };
    const auto cap_at = [&](int top) {
        // A row that starts beside the price column has only the left column; one that starts
        // below it has the full width. For W 400 with a margin of 12 that is 208 against 376 dots.
        const int avail = top < yb ? lw : c.W - 2 * c.m;
        // The minimum leaves at least three characters for a value after its label.
        return std::max(lab_w + 3, floor_div(avail, wide_advance(rf)));
    };
    for (const auto& [label, value] : rows) {
        if (!fits(ly)) break;
        std::string head = label + ":";
        // Pads the label with spaces so that the values line up; `lab_w` is always longer than the
        // label and its colon, so nothing is cut.
        head.resize(static_cast<size_t>(lab_w), ' ');
        const int cap = cap_at(ly);
        if (static_cast<int>(head.size() + value.size()) <= cap) {
            c.el.push_back(text_element(c.m, ly, rf, 1, head + value));
            ly += lh;
            continue;
        }
        const auto [first, rest] = split_value(value, cap - lab_w);
        c.el.push_back(text_element(c.m, ly, rf, 1, head + first));
        ly += lh;
        if (!rest.empty() && fits(ly)) {
            // The room is worked out anew because this line may already lie below the price
            // column. A value gets one continuation line at most, indented to the value column.
            const int room = std::max(0, cap_at(ly) - lab_w);
            c.el.push_back(text_element(c.m, ly, rf, 1,
                                        std::string(static_cast<size_t>(lab_w), ' ') +
                                            rest.substr(0, static_cast<size_t>(room))));
            ly += lh;
        }
    }
    return ly;
}

}  // namespace

// The order of the calls matters: the shop line sets the top for both columns, and the rows need
// the bottom of the price column to know their width. The barcode then starts below whichever
// column ends lower.
LabelLayout geyim_layout(const Record& it, int W, int H, const LabelStyle& style) {
    // Width alone decides the margin, while the larger fonts need the height too: a label of 400
    // by 200 has the margin of 12 but the small fonts.
    Clothing c{W, H, W >= 400 ? 12 : 8, W >= 400 && H >= 280, {}};
    c.y = 6 + style_dots(style.top_mm);
    clothing_shop_line(c, it);
    const int yb = price_column(c, it, style);
    // What remains left of the price column, less a gap of 8 dots.
    const int lw = (W - c.m - static_cast<int>(W * 0.4)) - c.m - 8;
    int ly = title_lines(c, it, lw);
    ly = detail_rows(c, it, ly, yb, lw);

    int y = std::max(ly, yb) + 6;
    const std::string code = varokan::trim(field(it, "barcode"));
    if (code.empty()) return {std::move(c.el), c.lost};
    const int modules = bar_modules(code);
    const int room = W - 2 * c.m;
    // The widest module that fits, in dots. With 376 dots of room an EAN-13 symbol takes 3 (285
    // dots); a ten-letter code of 145 modules would need 435, so it takes 2. One dot is used even
    // when that is too wide.
    const int mod = modules * 3 <= room ? 3 : modules * 2 <= room ? 2 : 1;
    const int bars_w = modules * mod;
    // The larger font is taken when 12 dots a character stay within the bars plus 8 dots.
    const std::string cf = static_cast<int>(code.size()) * 12 <= bars_w + 8 ? "2" : "1";
    bool over = false;
    int bh = std::min(90, H - y - cell_height(cf) - 6);
    // Bars are never drawn lower than 26 dots; when the space left is less, the label is marked as
    // over.
    if (bh < 26) bh = 26, over = true;
    // Spare height is shared above and below, less 2 dots: 40 spare dots move the bars down by 18.
    // The outer limit keeps them from moving up into the rows.
    y += std::max(0, floor_div(H - y - bh - cell_height(cf) - 3, 2) - 2);
    const int x = std::max(4, floor_div(W - bars_w, 2));
    const LabelElement line = text_element(
        std::max(2, x + floor_div(bars_w - text_width(code, cf), 2)), y + bh + 3, cf, 1, code);
    if (!place_barcode(c.el, barcode_element(x, y, bh, mod, code), &line)) over = true;
    // The code line may pass the bottom edge by 2 dots before the label counts as over.
    over = over || y + bh + cell_height(cf) + 3 > H + 2;
    return {std::move(c.el), over || c.lost};
}

}  // namespace varokan::devices
