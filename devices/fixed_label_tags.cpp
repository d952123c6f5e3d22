// The two label kinds drawn in fixed places, with no style: the shelf price tag and the
// weighed-goods tag. And the choice of a layout by label kind.
#include <algorithm>

#include "devices/label_layouts.h"
#include "devices/label_metrics.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

constexpr int MARGIN = 8;

// A tag under construction, filled from top to bottom: `y` is where the next row starts, and each
// row helper moves it down past what it drew. The layouts set the first three fields by position,
// so their order matters, while `y` and `lost` keep their defaults.
struct Tag {
    int W, H;
    std::vector<LabelElement> el;
    int y = 6;
    bool lost = false;

    // Reads a field and remembers in `lost` whether any text so far was reported as lost, so that
    // `done` can flag the tag.
    LabelText text(const Record& it, const char* key) {
        LabelText t = label_text(field(it, key));
        lost = lost || t.lost;
        return t;
    }
    // The largest of `fonts` in which `t` fits across and in `room` dots down; the last
    // one when none does.
    std::string largest(const std::string& t, std::string_view fonts, int room) const {
        // `fonts` must list the larger fonts first and must not be empty, as the fallback takes
        // its last character.
        for (char f : fonts) {
            const std::string font(1, f);
            if (text_width(t, font) <= W - 2 * MARGIN && cell_height(font) <= room) return font;
        }
        return std::string(1, fonts.back());
    }
    void name_lines(const Record& it) {
        const LabelText name = text(it, "name");
        // Characters per line in font "2", which is 12 dots wide: W 240 leaves 224 dots, so 18
        // characters.
        const int n = std::max(4, floor_div(W - 2 * MARGIN, tspl_font("2").width));
        for (const std::string& ln : wrap_label_text(name.text, n, 2)) {
            el.push_back(text_element(MARGIN, y, "2", 1, ln));
            y += cell_height("2") + 4;
        }
    }
    // Draws the price twice, one dot apart, which thickens its strokes. An empty price takes up a
    // row too.
    void price_row(const std::string& price, int room) {
        const std::string pf = largest(price, "5432", room);
        el.push_back(text_element(MARGIN, y, pf, 1, price));
        el.push_back(text_element(MARGIN + 1, y, pf, 1, price));
        y += cell_height(pf) + 6;
    }
    // Call it last, as it moves the elements out. Two dots of overrun are tolerated at the bottom
    // and at the right. Widths are checked for texts alone, so a caller reports a barcode that
    // doesn't fit through `bottom`.
    LabelLayout done(int bottom) {
        bool over = lost || bottom > H + 2;
        for (const LabelElement& e : el)
            if ((e.kind == "text" || e.kind == "rtext") &&
                e.x + text_width(e.text, e.font, e.mul) > W + 2)
                over = true;
        return {std::move(el), over};
    }
};

}  // namespace

LabelLayout price_tag_layout(const Record& it, int W, int H) {
    Tag t{W, H, {}};
    LabelText shop = t.text(it, "store");
    if (!shop.text.empty()) {
        shop.text = pyupper(shop.text);
        cut_to(shop.text, floor_div(W - 2 * MARGIN, tspl_font("1").width));
        t.el.push_back(text_element(center_x(shop.text, "1", W), t.y, "1", 1, shop.text));
        t.y += cell_height("1") + 4;
    }
    t.name_lines(it);
    // A third of the height left under the name, but at least 20 dots: H 160 with y 54 gives 35,
    // with y 120 gives 20 instead of 13.
    t.price_row(t.text(it, "price").text, std::max(20, (H - t.y) / 3));

    // The bottom row: the code at the left, the date at the right; the bars above it.
    const int foot = H - cell_height("1") - 4;
    const std::string date = t.text(it, "date").text;
    if (!date.empty())
        t.el.push_back(text_element(W - MARGIN - text_width(date, "1"), foot, "1", 1, date));
    const std::string code = varokan::trim(field(it, "barcode"));
    // `foot` plus a row of font "1" is H - 4, the lower edge of the date.
    int bottom = std::max(t.y, date.empty() ? 0 : H - 4);
    if (!code.empty()) {
        const int modules = bar_modules(code);
        // Bars two dots a module where they fit, else one: 101 modules need 202 dots, which W 240
        // has between its margins (224) and W 200 has not (184).
        const int mod = modules * 2 <= W - 2 * MARGIN ? 2 : 1;
        // The bars fill the space down to 3 dots above the bottom row, which puts the code's text
        // level with the date. If under 20 dots are left, they are drawn 20 high and the tag is
        // flagged.
        int bh = foot - 3 - t.y;
        bool short_bars = bh < 20;
        if (short_bars) bh = 20;
        const LabelElement line = text_element(MARGIN, t.y + bh + 3, "1", 1, code);
        if (!place_barcode(t.el, barcode_element(MARGIN, t.y, bh, mod, code), &line))
            short_bars = true;
        bottom = std::max(bottom, t.y + bh + 3 + cell_height("1"));
        // H + 3 is the smallest value that `done` takes as an overrun, so this flags the tag
        // whatever its real height.
        if (short_bars || MARGIN + modules * mod > W + 2) bottom = H + 3;
    }
    return t.done(bottom);
}

LabelLayout weight_tag_layout(const Record& it, int W, int H) {
    Tag t{W, H, {}};
    t.name_lines(it);
    const std::string price = t.text(it, "price").text;
    // The unit is added to a price that has text, so an empty one doesn't print a lone "/kq".
    t.price_row(price.empty() ? price : price + "/kq", std::max(20, (H - t.y) / 2));
    std::string plu = varokan::trim(field(it, "plu"));
    if (plu.empty()) return t.done(t.y);
    plu = "PLU " + plu;
    // Font "2" is used even when it is too tall for the rest; the bottom edge passed to `done`
    // then shows the overrun.
    const std::string lf = t.largest(plu, "5432", H - t.y - 4);
    t.el.push_back(text_element(MARGIN, t.y, lf, 1, plu));
    return t.done(t.y + cell_height(lf));
}

LabelLayoutFn label_layout_for(const std::string& kind, const Record& cfg) {
    return label_layout_for(kind, style_from_cfg(cfg));
}

// The functions returned for styled kinds hold their own copy of `style`, because they outlive
// this call's reference. A kind not named here gets the barcode layout.
LabelLayoutFn label_layout_for(const std::string& kind, const LabelStyle& style) {
    if (kind == "price") return price_tag_layout;
    if (kind == "weight") return weight_tag_layout;
    if (kind == "geyim")
        return [style](const Record& it, int W, int H) { return geyim_layout(it, W, H, style); };
    if (kind == "gift")
        return [style](const Record& it, int W, int H) { return gift_layout(it, W, H, style); };
    return [style](const Record& it, int W, int H) { return barcode_layout(it, W, H, style); };
}

}  // namespace varokan::devices
