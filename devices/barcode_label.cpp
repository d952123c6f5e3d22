// The barcode label, laid out from the top: shop line, name lines, price row, PLU, barcode.
#include <algorithm>
#include <cmath>

#include "devices/label_layouts.h"
#include "devices/label_metrics.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

int width_of(const std::string& font) { return tspl_font(font).width; }

// The price as printed: the currency word taken out when the style hides it.
LabelText price_text(const Record& it, bool azn) {
    // Only the text is changed here; the `lost` flag from label_text is passed on for price_row.
    LabelText price = label_text(field(it, "price"));
    if (!azn) price.text = trim_ascii(without(without(price.text, " AZN"), "AZN"));
    return price;
}

// The PLU of a weighed item; empty for other goods and for the number 0.
std::string plu_of(const Record& it) {
    if (!truth_of(member(it, "weighed"))) return "";
    const Record& plu = member(it, "plu");
    if (plu.is_number() && plu.get<double>() == 0) return "";
    return varokan::trim(text_of(plu));
}

// The first font of `fonts` in which `t` fits the label's width and whose cell is at most
// `tallest` dots; "2" when none is.
std::string plu_font(const std::string& t, int W, int tallest, std::string_view fonts) {
    // The order of `fonts` is the order of preference. The fallback is not checked for width;
    // text_past_right_edge does that at the end.
    for (char f : fonts) {
        const std::string font(1, f);
        if (text_width(t, font) <= W - 16 && cell_height(font) <= tallest) return font;
    }
    return "2";
}

// What one call builds up: the elements, the running top and the lowest point reached.
struct Placing {
    std::vector<LabelElement> el;
    // Each part draws at this height and then moves it down by its own, so the parts must be
    // placed in printing order.
    int y = 0;
    // Set when something does not fit the label; no later step clears it.
    bool over = false;
    // Kept apart from `over` until the end of barcode_layout, so that lost text alone does not
    // prevent the vertical centring.
    bool lost = false;
};

// A hidden or empty shop line takes no height, and the name moves up into its place.
void shop_line(Placing& p, const Record& it, int W, const LabelStyle& style, int g) {
    if (style.shop <= 0) return;
    LabelText shop = label_text(field(it, "store"));
    p.lost = p.lost || shop.lost;
    if (shop.text.empty()) return;
    const std::string sf = shop_font(shop.text, W, style.shop);
    // The text is cut to what fits between margins of 16 dots in total: 320 dots and a 12-dot font
    // leave floor(304 / 12) = 25 characters. At least four are kept on a very narrow label.
    cut_to(shop.text, std::max(4, floor_div(W - 16, width_of(sf))));
    p.el.push_back(text_element(center_x(shop.text, sf, W), p.y, sf, 1, shop.text));
    p.y += cell_height(sf) + 4 + g;
}

void name_lines(Placing& p, const Record& it, int W, const LabelStyle& style, int g) {
    const LabelText name = label_text(field(it, "name"));
    p.lost = p.lost || name.lost;
    const std::string& nf = style.name_font;
    const int n_chars = std::max(4, floor_div(W - 16, width_of(nf)));
    // Every wrapped line is centred by itself and moves the running top on, so a longer name
    // pushes down all that follows.
    for (const std::string& ln : wrap_label_text(name.text, n_chars, style.name_lines)) {
        p.el.push_back(text_element(style.center ? center_x(ln, nf, W) : 10, p.y, nf, 1, ln));
        p.y += cell_height(nf) + 4 + g;
    }
}

void price_row(Placing& p, const Record& it, int W, const LabelStyle& style, int g) {
    const LabelText price = price_text(it, style.azn);
    const LabelText old = label_text(field(it, "old"));
    p.lost = p.lost || price.lost || old.lost;
    const std::string& pf = style.price_font;
    const int pw = text_width(price.text, pf);
    // The old price is set in font "2" at 12 dots a character, plus a gap of 10: "12.50" takes 5 ×
    // 12 + 10 = 70. Both prices are centred as one block, so with W = 320 and a price 100 wide the
    // row starts at (320 - 100 - 70) / 2 = 75.
    const int ow = old.text.empty() ? 0 : static_cast<int>(old.text.size()) * 12 + 10;
    const int px = style.center ? std::max(4, floor_div(W - pw - ow, 2)) : 10;
    p.el.push_back(text_element(px, p.y, pf, 1, price.text));
    if (!old.text.empty()) {
        const int ox = px + pw + 10;
        // Centres the 20-dot old price on the taller one: beside a cell of 32 dots it sits (32 -
        // 20) / 2 = 6 lower.
        const int oy = p.y + std::max(0, cell_height(pf) - 20) / 2;
        p.el.push_back(text_element(ox, oy, "2", 1, old.text));
        // The strike starts 2 dots before the old price and ends 2 after it.
        p.el.push_back(
            bar_element("strike", ox - 2, oy + 9, static_cast<int>(old.text.size()) * 12 + 4));
    }
    p.y += cell_height(pf) + 8 + g;
}

// The bars and their digits from the running top; answers the lowest point.
int barcode_block(Placing& p, const std::string& code, int W, int H, const LabelStyle& style) {
    const int mod = style.bar_w;
    const int bars_w = bar_modules(code) * mod;
    // Digits may stand out from the bars by 8 dots in all. Thirteen digits need 156 dots in font
    // "2": they fit bars of 190, while under bars of 95 they fall back to font "1".
    const std::string tf = static_cast<int>(code.size()) * 12 <= bars_w + 8 ? "2" : "1";
    const int txt_h = style.bar_text ? cell_height(tf) + 4 : 4;
    int bh = 0;
    if (style.bar_h_mm > 0) {
        // Converts at 8 dots per millimetre, so 12.5 mm gives 100. A fixed height is not reduced
        // to the free room; the check of `bottom` reports it if it is too tall.
        bh = static_cast<int>(style.bar_h_mm * 8);
    } else {
        int room = H - p.y - txt_h;
        // Bars filling all the room would leave nothing to centre, so only 60 percent is used.
        // With H = 240, a top of 110 and 24 for the digits, 106 dots shrink to 63, which the cap
        // of a small label then cuts to 50.
        if (style.vcenter) room = static_cast<int>(room * 0.6);
        const int cap = W >= 400 && H >= 280 ? 150 : 50;
        bh = std::max(30, std::min(cap, room));
    }
    const int bx = style.center ? std::max(4, floor_div(W - bars_w, 2)) : 10;
    const LabelElement digits = text_element(
        std::max(2, bx + floor_div(bars_w - text_width(code, tf), 2)), p.y + bh + 3, tf, 1, code);
    // The digits are handed over only when the style prints them. A refused placement marks the
    // label as overfull.
    if (!place_barcode(p.el, barcode_element(bx, p.y, bh, mod, code),
                       style.bar_text ? &digits : nullptr))
        p.over = true;
    const int bottom = p.y + bh + txt_h;
    // An overshoot of up to 2 dots is tolerated downwards and to the right.
    p.over = p.over || bottom > H + 2 || bx + bars_w > W + 2;
    return bottom;
}

bool text_past_right_edge(const std::vector<LabelElement>& el, int W) {
    // Looks at text elements only; the width of the bars is checked in barcode_block.
    return std::any_of(el.begin(), el.end(), [W](const LabelElement& e) {
        return (e.kind == "text" || e.kind == "rtext") &&
               e.x + text_width(e.text, e.font, e.mul) > W + 2;
    });
}

}  // namespace

LabelLayout barcode_layout(const Record& it, int W, int H, const LabelStyle& style) {
    const int g = style_dots(style.line_gap_mm);
    const int y0 = 8 + style_dots(style.top_mm);
    Placing p;
    p.y = y0;
    shop_line(p, it, W, style, g);
    name_lines(p, it, W, style, g);
    price_row(p, it, W, style, g);

    const std::string code = varokan::trim(field(it, "barcode"));
    const std::string plu = plu_of(it);
    const std::string t = "PLU " + plu;
    const auto x_of = [&](const std::string& font) {
        return style.center ? center_x(t, font, W) : 10;
    };
    if (!plu.empty() && !code.empty()) {
        // Beside a barcode the PLU may take a third of the height left, but at least 20 dots, so
        // that the bars keep their room: 150 free dots allow a font up to 50 tall.
        const std::string lf = plu_font(t, W, std::max(20, floor_div(H - p.y, 3)), "432");
        p.el.push_back(text_element(x_of(lf), p.y, lf, 1, t));
        p.y += cell_height(lf) + 6 + g;
    }
    int bottom = p.y;
    if (!plu.empty() && code.empty()) {
        // Without a barcode the PLU may fill the rest of the label, so the larger font "5" is
        // tried first.
        const std::string lf = plu_font(t, W, H - p.y - 4, "5432");
        p.el.push_back(text_element(x_of(lf), p.y, lf, 1, t));
        bottom = p.y + cell_height(lf);
    }
    // barcode_block checks the height itself; without a barcode the check is made here.
    if (!code.empty())
        bottom = barcode_block(p, code, W, H, style);
    else
        p.over = std::max(p.y, bottom) > H + 2;

    if (style.vcenter && !p.over) {
        // Only ever moves down, and all elements by the same amount. With H = 240, y0 = 8 and
        // bottom = 180 the content is 172 high, so the shift is (240 - 172) / 2 - 8 = 26.
        const int shift = std::max(0, floor_div(H - (bottom - y0), 2) - y0);
        for (LabelElement& e : p.el) e.y += shift;
    }
    p.over = p.over || text_past_right_edge(p.el, W) || p.lost;
    return {std::move(p.el), p.over};
}

}  // namespace varokan::devices
