/*
 * Turns item records into label pictures with an overflow flag, by one of two routes. The first
 * builds the TSPL job for all items at once and renders it, while a wrapper around the layout
 * notes a flag for each label it lays out. The second asks the layout chooser for one label's
 * elements and paints them in dot coordinates multiplied by the scale. The batch call tries the
 * job route first unless the language is ZPL, and goes to the layout route when the job throws or
 * its counts do not match.
 */
#include "devices/label_previews.h"

#include <algorithm>
#include <map>

#include "devices/barcode_modules.h"
#include "devices/tspl_preview.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

// Unlike layout_kind, this passes a kind such as "price" or "weight" on as it stands; only an
// empty setting becomes "barcode".
std::string job_kind(const Record& cfg) {
    const std::string kind = text_of(member(cfg, "label_kind"));
    return kind.empty() ? "barcode" : kind;
}

// A barcode the jobs leave out (no symbol carries its code): the label must be named.
bool lost_barcode(const LabelLayout& layout) {
    return std::any_of(layout.elements.begin(), layout.elements.end(), [](const LabelElement& e) {
        return e.kind == "barcode" && !barcode_printable(e.code);
    });
}

// The advance of a printer font on the character grid of the label kind.
int advance_of(const std::string& font, bool wide_grid) {
    // On the wide grid fonts "1" to "3" get more room than their own cell width; a different font
    // falls through to the width of its cell.
    if (wide_grid) {
        if (font == "1") return 10;
        if (font == "2") return 14;
        if (font == "3") return 18;
    }
    return tspl_font(font).width;
}

// Paints layout elements in dots onto a picture of s_ pixels per dot. Elements land in the order
// they are given, so a later one covers an earlier one.
class LayoutPainter {
  public:
    LayoutPainter(Picture& picture, int scale, bool wide_grid)
        : canvas_(picture.canvas()), s_(scale), wide_grid_(wide_grid) {}

    // An "rtext" is white and needs a dark box painted before it to be seen. Lines and strikes
    // ignore the element's height and are 2 dots thick. A kind not named here is taken as a
    // barcode.
    void element(const LabelElement& e) {
        if (e.kind == "box")
            canvas_.fill(e.x * s_, e.y * s_, (e.x + e.w) * s_, (e.y + e.h) * s_, RGB_BLACK);
        else if (e.kind == "line" || e.kind == "strike")
            canvas_.fill(e.x * s_, e.y * s_, (e.x + e.w) * s_, (e.y + 2) * s_, RGB_BLACK);
        else if (e.kind == "text" || e.kind == "rtext")
            text(e, e.kind == "text" ? RGB_BLACK : RGB_WHITE);
        else
            barcode(e);
    }

  private:
    // Fonts are opened once per pixel height and kept. References into a std::map stay valid when
    // more sizes are added, so a caller may hold the result while painting.
    const Font& font(int px) {
        auto it = fonts_.find(px);
        if (it == fonts_.end()) it = fonts_.emplace(px, Font::mono(px)).first;
        return it->second;
    }

    // Places one code point at a time at a fixed advance, because the glyphs' own widths would
    // drift off the printer's grid. With advance 10, mul 2 and scale 3, the third character starts
    // 2 × 10 × 2 × 3 = 120 pixels right of the first.
    void text(const LabelElement& e, Rgb colour) {
        const FontCell cell = tspl_font(e.font);
        const int advance = advance_of(e.font, wide_grid_);
        const Font& f = font(cell.height * s_ * e.mul);
        int k = 0;
        for (size_t at = 0; at < e.text.size(); ++k) {
            const size_t from = at;
            next_code_point(e.text, at);
            canvas_.text((e.x + k * advance * e.mul) * s_, e.y * s_,
                         std::string_view(e.text).substr(from, at - from), f, colour);
        }
    }

    void barcode(const LabelElement& e) {
        if (!barcode_printable(e.code)) return;
        const bool ean = is_ean13(e.code);
        const std::string bits = ean ? ean13_modules(e.code) : preview_code_modules(e.code, 1);
        // An EAN-13 with digits starts its bars 7 modules further right: x = 10 with 2-dot modules
        // puts them at dot 24.
        const int bx = ean && e.digits ? e.x + 7 * e.mod : e.x;
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i] == '1')
                canvas_.fill((bx + static_cast<int>(i) * e.mod) * s_, e.y * s_,
                             (bx + static_cast<int>(i + 1) * e.mod) * s_ - 1, (e.y + e.h) * s_, RGB_BLACK);
        if (!e.digits) return;
        const Font& f = font(18 * s_);
        // The code is centred on the bars, not on the element, so it follows the shift above. The
        // cast to double keeps the half dot when the bar width is odd.
        const double middle = (bx + static_cast<double>(bits.size()) * e.mod / 2) * s_;
        canvas_.text(middle - f.advance(e.code) / 2, (e.y + e.h + 2) * s_, e.code, f, RGB_BLACK);
    }

    Canvas canvas_;
    int s_;
    bool wide_grid_;
    std::map<int, Font> fonts_;
};

}  // namespace

LabelDots label_size_dots(const Record& cfg) {
    return {label_dots(label_mm(cfg, "label_w", 30), 203), label_dots(label_mm(cfg, "label_h", 20), 203)};
}

std::string layout_kind(const Record& cfg) {
    const std::string kind = text_of(member(cfg, "label_kind"));
    return kind == "geyim" || kind == "gift" ? kind : "barcode";
}

LabelPreview preview_image(const Record& item, const Record& cfg, const LayoutChooser& layouts,
                           int scale) {
    // A scale below 1 would give an empty picture, so it is raised to 1. A 239 × 159 dot label at
    // scale 3 becomes 717 × 477 pixels.
    const int s = std::max(1, scale);
    const LabelDots size = label_size_dots(cfg);
    const std::string kind = layout_kind(cfg);
    const LabelLayout layout = layouts(kind, cfg)(item, size.w, size.h);
    LabelPreview out{Picture(size.w * s, size.h * s), layout.overflow || lost_barcode(layout)};
    LayoutPainter painter(out.picture, s, kind != "barcode");
    for (const LabelElement& e : layout.elements) painter.element(e);
    // The frame comes last so that elements reaching the edge do not cover it.
    out.picture.canvas().outline(0, 0, size.w * s - 1, size.h * s - 1, 2, FRAME_GREY);
    return out;
}

namespace {

// Forces one copy per label so that pictures and items can be paired by position: an item with qty
// 5 would otherwise ask the job for five. An item that is not an object becomes an empty one,
// since a key can't be set on, say, a number.
std::vector<Record> single_copies(const std::vector<Record>& items) {
    std::vector<Record> copies = items;
    for (Record& copy : copies) {
        if (!copy.is_object()) copy = Record::object();
        copy["qty"] = 1;
    }
    return copies;
}

// The TSPL way: the printer's job drawn; empty when it cannot serve every item.
std::vector<LabelPreview> from_tspl_job(const std::vector<Record>& copies, const Record& cfg,
                                        const LayoutChooser& layouts, int scale) {
    const LabelSize size{label_mm(cfg, "label_w", 30), label_mm(cfg, "label_h", 20),
                         label_mm(cfg, "label_gap", 2, true)};
    const LabelLayoutFn layout = layouts(job_kind(cfg), cfg);
    std::vector<bool> flags;
    // Passes the layout through unchanged and notes its flag on the way. The flags fill up while
    // build_tspl calls this, in the order of those calls.
    const LabelLayoutFn noting = [&](const Record& item, int W, int H) {
        LabelLayout out = layout(item, W, H);
        flags.push_back(out.overflow || lost_barcode(out));
        return out;
    };
    std::vector<Picture> pictures = render_tspl(build_tspl(copies, noting, size), scale);
    // Pictures and flags are joined by index below, so both counts must equal the item count.
    // Three items with two pictures give an empty list, which the caller reads as a failure.
    if (pictures.size() != copies.size() || flags.size() != copies.size()) return {};
    std::vector<LabelPreview> out;
    for (size_t i = 0; i < pictures.size(); ++i) out.push_back({std::move(pictures[i]), flags[i]});
    return out;
}

}  // namespace

std::vector<LabelPreview> preview_images(const std::vector<Record>& items, const Record& cfg,
                                         const LayoutChooser& layouts, int scale) {
    const std::vector<Record> copies = single_copies(items);
    if (copies.empty()) return {};
    if (pyupper(text_of(member(cfg, "label_lang"))) != "ZPL") {
        try {
            std::vector<LabelPreview> drawn = from_tspl_job(copies, cfg, layouts, scale);
            // There is at least one copy here, so an empty result can only mean that the counts
            // differed.
            if (!drawn.empty()) return drawn;
        } catch (const std::exception&) {
            // The job could not be drawn: every label is drawn from its layout below.
        }
    }
    std::vector<LabelPreview> out;
    // This loop is outside the try block: an error of the layout or the painter ends the whole
    // call.
    for (const Record& copy : copies) out.push_back(preview_image(copy, cfg, layouts, scale));
    return out;
}

}  // namespace varokan::devices
