/*
 * Lays out shelf price tags on A4 sheets as a PageSource. The constructor derives a pixel grid
 * from the dpi and the tag size and expands the items into a list of cells, one per copy; drawing
 * a page looks up its slice of that list and paints one clipped cell after another. Within a cell
 * the shop and name lines push a running top downwards, the price takes the band that is left, and
 * the barcode and date share the bottom line. Sizes are given in millimetres and turned into
 * pixels by one factor, so a tag looks alike at other resolutions.
 */
#include "devices/price_tags.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "devices/barcode_modules.h"
#include "devices/label_jobs.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

constexpr Rgb CUT_GREY{150, 150, 150};
constexpr Rgb SHOP_GREY{40, 40, 40};
constexpr Rgb OLD_GREY{80, 80, 80};
constexpr Rgb STRIKE_GREY{60, 60, 60};
constexpr Rgb DATE_GREY{50, 50, 50};
constexpr char32_t MANAT = 0x20BC;
constexpr const char* ELLIPSIS = "…";

// An unknown key gives the second table entry, so the grid has columns and rows for whatever text
// is stored.
const A4TagSize& size_entry(const std::string& key) {
    for (const A4TagSize& s : A4_TAG_SIZES)
        if (s.key == key) return s;
    return A4_TAG_SIZES[1];
}

// The layout constants of a tag size: type scale, inner margin factor, barcode height and
// the widest module, in millimetres.
struct TagStyle {
    double k = 1.0;
    double pad_factor = 1.0;
    double bar_mm = 14;
    double module_mm = 0.26;
};

// A key not listed here gets the defaults of TagStyle.
TagStyle style_of(const std::string& key) {
    if (key == "s4") return {0.78, 1.0, 7.5, 0.26};
    if (key == "s3") return {1.0, 1.0, 9, 0.26};
    if (key == "s2") return {1.6, 1.3, 14, 0.33};
    return {};
}

// A text field of the item: "" for none, false, zero or the empty text.
std::string field_text(const Record& item, const char* key) {
    // The type checks come before text_of so that false and 0 read as an absent field and not as
    // the words "false" or "0". A price of 0 is thus left blank.
    const Record& v = member(item, key);
    if (v.is_null() || (v.is_boolean() && !v.get<bool>())) return "";
    if (v.is_number()) return v.get<double>() == 0 ? "" : plain_money(v.get<double>());
    return text_of(v);
}

// A money field as the tag writes it: every " AZN" taken out.
std::string price_text(const Record& item, const char* key) {
    std::string text = field_text(item, key);
    // The search starts again after each removal until none is left: "12.50 AZN" becomes "12.50".
    // The sign is drawn separately, so leaving it in would show the currency twice.
    for (size_t at; (at = text.find(" AZN")) != std::string::npos;) text.erase(at, 4);
    return text;
}

// A unit given in the item wins. Without one, a weighed item is priced per "kq", where `weighed`
// may be a boolean or a number other than 0.
std::string unit_text(const Record& item) {
    const std::string unit = field_text(item, "unit");
    if (!unit.empty()) return unit;
    const Record& weighed = member(item, "weighed");
    const bool is_weighed = weighed.is_boolean() ? weighed.get<bool>() : number_of(weighed, 0) != 0;
    return is_weighed ? "kq" : "";
}

// Splits by code point so that shortening a text never cuts a letter such as "ə", which takes two
// bytes, in half.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        const size_t from = at;
        next_code_point(text, at);
        out.push_back(text.substr(from, at - from));
    }
    return out;
}

std::string joined(const std::vector<std::string>& chars, size_t n) {
    std::string out;
    for (size_t i = 0; i < n && i < chars.size(); ++i) out += chars[i];
    return out;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // Comparing bytes works for UTF-8 here, since the bytes of a multi-byte letter lie outside
        // the ranges tested.
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no certain content, so it is cleared before the next word is
            // gathered.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The name broken into lines that fit `width` in `font`; a word wider than that stands
// alone on its line.
std::vector<std::string> wrap(const std::vector<std::string>& words, const Font& font, double width) {
    // Fills greedily: a word joins the line as long as the whole line still fits. If "A B" fits
    // and "A B C" does not, the lines are "A B" and "C". No empty line is added when the very
    // first word is too wide.
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& w : words) {
        const std::string candidate = line.empty() ? w : line + " " + w;
        if (font.advance(candidate) <= width) {
            line = candidate;
        } else {
            if (!line.empty()) lines.push_back(line);
            line = w;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The line shortened with "…" until it fits `width` (or is 2 characters long).
std::string with_ellipsis(const std::string& line, const Font& font, double width) {
    std::vector<std::string> chars = characters(line);
    std::string text = line;
    while (font.advance(text) > width && chars.size() > 2) {
        // A round is one character shorter than the last. From the second round on, the two
        // entries dropped include the previous "…": "abcdef" becomes "abcd…", then "abc…".
        chars.resize(chars.size() - 2);
        chars.push_back(ELLIPSIS);
        text = joined(chars, chars.size());
    }
    return text;
}

// The shop name shortened from its end until it fits `width` (or is 3 characters long).
std::string cut_to(const std::string& text, const Font& font, double width) {
    std::vector<std::string> chars = characters(text);
    std::string out = text;
    // No ellipsis is added here. Three wide characters may still exceed the width; the cell's clip
    // then bounds them.
    while (font.advance(out) > width && chars.size() > 3) {
        chars.pop_back();
        out = joined(chars, chars.size());
    }
    return out;
}

// An empty result means that no symbol can carry the code, and the caller then writes the code
// without bars.
std::string symbol_of(const std::string& code) {
    if (!barcode_printable(code)) return "";
    return is_ean13(code) ? ean13_modules(code) : code128_modules(code);
}

}  // namespace

Font tag_font(double px, bool bold) {
    static const std::vector<std::string_view> REGULAR = {"segoeui.ttf", "arial.ttf", "DejaVuSans.ttf",
                                                          "LiberationSans-Regular.ttf"};
    static const std::vector<std::string_view> BOLD = {"segoeuib.ttf", "arialbd.ttf", "DejaVuSans-Bold.ttf",
                                                       "LiberationSans-Bold.ttf"};
    // Sizes are cut to whole pixels with a floor of 6, so 11.9 gives 11 and 3 gives 6. Loops that
    // shrink a font need their own stopping size because of this floor.
    const int size = std::max(6, static_cast<int>(std::trunc(px)));
    return Font::open(bold ? BOLD : REGULAR, size, "sans", bold);
}

PriceTagPages::PriceTagPages(std::vector<Record> items, std::string size, int dpi)
    : items_(std::move(items)), size_(std::move(size)), dpi_(std::max(1, dpi)) {
    // At 300 dpi a millimetre is about 11.81 pixels, the page 2480 × 3507 and the margin 94. Cell
    // sizes are rounded down, so the pixels left over stay blank at the right and bottom and the
    // grid does not run past the margins.
    mm_ = dpi_ / 25.4;
    pw_ = static_cast<int>(210 * mm_);
    ph_ = static_cast<int>(297 * mm_);
    const A4TagSize& entry = size_entry(size_);
    cols_ = entry.cols;
    rows_ = entry.rows;
    margin_ = static_cast<int>(8 * mm_);
    cw_ = (pw_ - 2 * margin_) / cols_;
    ch_ = (ph_ - 2 * margin_) / rows_;
    // A cell holds the index of its item, not a copy of it. Items with 3 copies and 1 copy give 0,
    // 0, 0, 1; an item with no copies gets no cell.
    for (size_t i = 0; i < items_.size(); ++i)
        cells_.insert(cells_.end(), static_cast<size_t>(label_copies(items_[i])), static_cast<int>(i));
}

int PriceTagPages::count() const {
    const int per = per_page();
    // Rounds up: with 24 tags to a page, 25 tags need 2 pages. A job without tags still has one
    // blank page.
    return std::max(1, (tags() + per - 1) / per);
}

void PriceTagPages::draw(int k, Canvas& canvas) const {
    canvas.fill(0, 0, pw_ - 1, ph_ - 1, RGB_WHITE);
    const int per = per_page();
    for (int idx = 0; idx < per; ++idx) {
        const size_t tag = static_cast<size_t>(k) * per + idx;
        // A negative k would wrap to a huge value in the unsigned index, so it is tested on its
        // own. The last page ends at the first cell past the list.
        if (k < 0 || tag >= cells_.size()) break;
        // Cells fill row by row: with 3 columns, index 4 is the second column of the second row.
        const double x0 = margin_ + (idx % cols_) * cw_, y0 = margin_ + (idx / cols_) * ch_;
        cairo_t* cr = canvas.context();
        // A cairo clip can only shrink, so the state is saved and restored around the tag;
        // otherwise the next cell would be clipped away. The extra pixel in the clip leaves room
        // for the cut marks on the far edges.
        cairo_save(cr);
        // A tag never draws over its neighbour, however long its code or texts.
        cairo_rectangle(cr, x0, y0, cw_ + 1, ch_ + 1);
        cairo_clip(cr);
        draw_tag(items_[cells_[tag]], x0, y0, canvas);
        cairo_restore(cr);
    }
}

namespace {

// One tag drawn in its cell, field by field from the top down; `y` is the running top.
class TagPainter {
  public:
    TagPainter(const Record& item, double x0, double y0, int cw, int ch, double mm, const std::string& size,
               Canvas& canvas)
        : item_(item), x0_(x0), y0_(y0), cw_(cw), ch_(ch), mm_(mm), style_(style_of(size)), canvas_(canvas) {
        // The padding must be set first, as the inner width, the running top and the bottom line
        // come from it. At 300 dpi it is 28 pixels with factor 1 and 36 with factor 1.3.
        pad_ = static_cast<int>(2.4 * mm * style_.pad_factor);
        iw_ = cw_ - 2 * pad_;
        y_ = y0_ + pad_;
        bottom_ = y0_ + ch_ - pad_;
        code_ = trim_ascii(field_text(item, "barcode"));
        date_ = field_text(item, "date");
    }

    // The order is fixed: the shop and name lines move y_, the price band starts from it, and
    // price_band also sets bar_h_, which barcode reads.
    void draw() {
        cut_marks();
        shop_line();
        name_lines();
        price_band();
        const Font fd = tag_font(2.6 * mm_ * style_.k);
        if (!code_.empty()) barcode(fd);
        if (!date_.empty()) canvas_.text(x0_ + cw_ - pad_, bottom_, date_, fd, DATE_GREY, Anchor::RightBottom);
    }

  private:
    double centre() const { return x0_ + cw_ / 2.0; }

    // A dash every 12 pixels along the cell's edges, 7 pixels long (its start and the pixel
    // 6 on both drawn).
    void cut_marks() {
        for (double y : {y0_, y0_ + ch_}) canvas_.dashed(x0_, y, x0_ + cw_, y, 7, 5, CUT_GREY);
        for (double x : {x0_, x0_ + cw_}) canvas_.dashed(x, y0_, x, y0_ + ch_, 7, 5, CUT_GREY);
    }

    void shop_line() {
        const std::string shop = field_text(item_, "store");
        // Without a shop name y_ does not move, so the name takes its place.
        if (shop.empty()) return;
        const Font font = tag_font(2.9 * mm_ * style_.k);
        canvas_.text(centre(), y_, cut_to(shop, font, iw_), font, SHOP_GREY, Anchor::MiddleTop);
        y_ += std::trunc(3.6 * mm_ * style_.k);
    }

    // The name at the largest size, in 0.3 mm steps, at which it takes at most two lines.
    void name_lines() {
        const double k = style_.k;
        const std::vector<std::string> words = words_of(field_text(item_, "name"));
        double fs = 3.7 * mm_ * k;
        std::vector<std::string> lines;
        // The step does not scale with the tag: at k = 1 the sizes tried are 3.7, 3.4, 3.1 mm and
        // so on down towards 2.2. If none fits, the breaks of the last size tried are kept, drawn
        // at the next smaller size, and lines after the second are left out. An empty name fits at
        // once and draws nothing.
        while (fs > 2.2 * mm_ * k) {
            const Font f = tag_font(fs, true);
            lines = wrap(words, f, iw_);
            if (lines.size() <= 2 &&
                std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return f.advance(l) <= iw_; }))
                break;
            fs -= 0.3 * mm_;
        }
        const Font font = tag_font(fs, true);
        for (size_t i = 0; i < lines.size() && i < 2; ++i) {
            canvas_.text(centre(), y_, with_ellipsis(lines[i], font, iw_), font, RGB_BLACK, Anchor::MiddleTop);
            y_ += std::trunc(fs * 1.15);
        }
    }

    // The old price struck through, the price and the sign with the unit, centred on the
    // cell in the band above the barcode (or the date's room); the price shrinks to fit.
    void price_band() {
        const double k = style_.k, mm = mm_;
        const std::string price = price_text(item_, "price"), old = price_text(item_, "old");
        const std::string unit = unit_text(item_);
        // This height covers the bars and the code printed under them; barcode takes the text's
        // share off again.
        bar_h_ = code_.empty() ? 0 : std::trunc(style_.bar_mm * mm);
        const double date_h = std::trunc(2.8 * mm * k);
        Font fp = tag_font(11 * mm * k, true);
        const Font fc = tag_font(4 * mm * k, true);
        const Font fo = tag_font(4 * mm * k);
        // Falls back to letters when the bold font has no glyph for the sign. For a weighed item
        // the suffix reads "₼/kq".
        const std::string sign = fc.has_char(MANAT) ? "₼" : "AZN";
        const std::string suffix = unit.empty() ? sign : sign + "/" + unit;
        double wp = fp.advance(price);
        const double wc = fc.advance(suffix);
        const double wo = old.empty() ? 0 : fo.advance(old) + 2 * mm;
        const double py_top = y_ + 0.5 * mm;
        // With a code the band ends 1 mm above the bars. Without one it ends above the date's
        // line, which is kept free even when there is no date.
        const double py_bot = code_.empty() ? bottom_ - date_h : bottom_ - (bar_h_ + 1 * mm);
        // Long texts above can use up the band, so the room never drops below 10 pixels.
        const double room = std::max(10.0, py_bot - py_top);
        // Shrinks by 8 percent a round until the row fits across and the digits fit in height.
        // Since tag_font cuts to whole pixels, a round takes off at least one pixel (11 gives 10),
        // so the loop ends at size 10 at the latest. Only the price shrinks; its width must be
        // measured again after the change.
        while ((wp + wc + wo + 2 * mm > iw_ || fp.size() * 0.78 > room) && fp.size() > 10) {
            fp = tag_font(fp.size() * 0.92, true);
            wp = fp.advance(price);
        }
        const double pyc = (py_top + py_bot) / 2;
        // Centres the group of old price, price and suffix. The width of the old price already
        // includes the 2 mm gap after it.
        double px = x0_ + (cw_ - (wo + wp + 1.2 * mm + wc)) / 2;
        if (!old.empty()) {
            canvas_.text(px, pyc, old, fo, OLD_GREY, Anchor::LeftMiddle);
            canvas_.hline(px, px + fo.advance(old), pyc, std::max(1, static_cast<int>(0.3 * mm)), STRIKE_GREY);
            px += wo;
        }
        canvas_.text(px, pyc, price, fp, RGB_BLACK, Anchor::LeftMiddle);
        // The smaller suffix is set below the middle line by 18 percent of the price size, 18
        // pixels for a price of 100, which brings it nearer the foot of the digits.
        canvas_.text(px + wp + 1.2 * mm, pyc + fp.size() * 0.18, suffix, fc, RGB_BLACK, Anchor::LeftMiddle);
    }

    // The bars from the inner left edge (after a 7-module quiet zone), whole pixels a
    // module, sharing the bottom line with the date; the code centred under them.
    void barcode(const Font& date_font) {
        const std::string bits = symbol_of(code_);
        // The date stands at the right of the same strip, so its width and a 2 mm gap are taken
        // from the bars' room.
        const double avail = date_.empty() ? iw_ : iw_ - (date_font.advance(date_) + 2 * mm_);
        const double n = static_cast<double>(bits.size());
        // The 14 extra modules are 7 of quiet zone on either side. For 95 modules and 250 free
        // pixels, 250 / 109 is 2.29, so a module is 2 pixels. It never goes below 1, even if the
        // symbol is then too wide for its room.
        const int mod = std::max(1, static_cast<int>(std::min(style_.module_mm * mm_, avail / (n + 14))));
        const double bx = x0_ + pad_ + 7 * mod, by = bottom_ - bar_h_;
        const double hb = bar_h_ - std::trunc(3 * mm_ * style_.k);
        std::vector<PixelBox> bars;
        // Neighbouring dark modules are joined into one box, so a wide bar has no seam inside.
        // With 3-pixel modules "1101" gives two boxes, at 0 to 5 and 9 to 11 from bx.
        for (size_t i = 0; i < bits.size();) {
            if (bits[i] != '1') {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < bits.size() && bits[j] == '1') ++j;
            bars.push_back({bx + static_cast<double>(i) * mod, by, bx + static_cast<double>(j) * mod - 1, by + hb});
            i = j;
        }
        canvas_.fill(bars, RGB_BLACK);
        const Font ft = tag_font(2.7 * mm_ * style_.k);
        // Without a symbol there are no bars to centre on, so the code goes to the middle of the
        // cell.
        canvas_.text(bits.empty() ? centre() : bx + n * mod / 2, by + hb + 1, code_, ft, RGB_BLACK,
                     Anchor::MiddleTop);
    }

    // The item and the canvas are held by reference, so a painter must not outlive the call that
    // made it.
    const Record& item_;
    double x0_, y0_;
    int cw_, ch_;
    double mm_;
    TagStyle style_;
    Canvas& canvas_;
    int pad_ = 0;
    double iw_ = 0, y_ = 0, bottom_ = 0, bar_h_ = 0;
    std::string code_, date_;
};

}  // namespace

// The painter is a temporary that holds the running state of one tag, so drawing leaves the page
// source unchanged and a tag starts afresh.
void PriceTagPages::draw_tag(const Record& item, double x0, double y0, Canvas& canvas) const {
    TagPainter(item, x0, y0, cw_, ch_, mm_, size_, canvas).draw();
}

}  // namespace varokan::devices
