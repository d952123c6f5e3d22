// Label printer jobs: the drawing elements of a laid-out label written as TSPL (Xprinter,
// TSC, Godex, Rongta...) or ZPL (Zebra) commands, and label printing through the spooler.
// Laying a label out (where each text and barcode goes) is the label layouts' work; the
// jobs here write what a layout gives, element by element, in its order.
//
// Threads: building the jobs on any thread (no shared state); `print_labels` waits for the
// spooler on the calling thread, up to the spooler's time limit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printing.h"
#include "store/record.h"

namespace varokan::devices {

// One drawing element in printer dots at 203 dpi, from the label's top-left corner.
// Kinds and the fields each uses:
//   "text"    x, y, font ("1" to "5"), mul, text: a line in a built-in font, magnified
//   "rtext"   the same, printed white because it stands on a "box"
//   "strike"  x, y, w: a bar 2 dots high through an old price
//   "line"    x, y, w: a bar 2 dots high
//   "box"     x, y, w, h: a black area
//   "barcode" x, y, h, mod, code, digits: EAN-13 for `is_ean13`, else Code 128; a code
//             that is not `barcode_printable` (barcode_modules.h) is left out of the job
struct LabelElement {
    std::string kind{};
    int x = 0;
    int y = 0;
    std::string font{};
    int mul = 1;
    std::string text{};
    int w = 0;
    int h = 0;
    int mod = 2;
    std::string code{};
    bool digits = true;
};

// What a layout gives for one label: its elements in drawing order, and whether some
// content did not fit (the jobs print the elements either way).
struct LabelLayout {
    std::vector<LabelElement> elements;
    bool overflow = false;
};

// A layout of one item (a LabelItem record) on a label W × H dots.
using LabelLayoutFn = std::function<LabelLayout(const Record& item, int W, int H)>;
// The layout for a label kind and the label settings (whose style keys shape it).
using LayoutChooser = std::function<LabelLayoutFn(const std::string& kind, const Record& cfg)>;

// The built-in TSPL font cells at multiplier 1, in dots.
struct FontCell {
    int width;
    int height;
};
// The cell of font "1" to "5"; throws std::out_of_range for any other name.
FontCell tspl_font(const std::string& font);

// True when `code` is printed as an EAN-13 symbol: exactly 13 digits whose check digit is
// right. Any other code, a 13-digit one with a wrong check digit too, is printed as Code
// 128: a label printer computes the EAN-13 check digit itself, so the wrong one would
// print a symbol that scans as another code.
bool is_ean13(std::string_view code);

// The left edge in dots that centres `text` in `font` at `mul` on a label `width` dots
// wide; never less than 4.
int center_x(std::string_view text, const std::string& font, int width, int mul = 1);

// A label's size: width, height and the gap between labels, in millimetres.
struct LabelSize {
    double w = 30;
    double h = 20;
    double gap = 2;
    int dpi = 203;
};

// The label's width and height in whole dots at its resolution, the fraction dropped
// (30 mm at 203 dpi is 239 dots): one rule for the jobs, the layouts and the previews.
int label_dots(double mm, int dpi);

// The TSPL job for the items: the header (SIZE, GAP, DIRECTION 1, CODEPAGE 437, SPEED 4,
// DENSITY 8), then one block per item in order, "CLS", its elements ("box" areas as
// REVERSE at the end of the block) and "PRINT n,1" for its `qty` copies (at least 1).
// Lines end with CR LF; every character outside printable ASCII is written as "?".
std::string build_tspl(const std::vector<Record>& items, const LabelLayoutFn& layout,
                       const LabelSize& size = {});
// The ZPL job: one ^XA ... ^XZ format per item, with ^PQ for its copies; Code 128 in the
// automatic mode, so that its width is the one the layouts reckon with; a reversed text
// made bold by a copy one dot to its right is written once (the copy would invert it away).
std::string build_zpl(const std::vector<Record>& items, const LabelLayoutFn& layout,
                      const LabelSize& size = {});

// The copies of one item: its `qty` as a whole number, at least 1.
int label_copies(const Record& item);
// A millimetre setting: a number or numeric text ("," read as the decimal point); a
// missing, empty, unreadable, non-finite or negative value gives `fallback`, and so does 0
// unless `zero_ok` (a label gap of 0 is a continuous roll; a size of 0 is no label).
double label_mm(const Record& cfg, const char* key, double fallback, bool zero_ok = false);

// Builds one job for all items from the label settings `cfg` (label_lang "ZPL" in any
// letter case gives ZPL, else TSPL; label_w, label_h, label_gap; label_kind, "barcode"
// when empty) and sends it raw to cfg's label_printer; `layouts` gives the layout of the
// kind (`label_layout_for` of devices/label_layouts.h). Returns the job's size in bytes.
// Throws LabelError "Etiket siyahısı boşdur" for no items, printer_failure when raw printing is
// unavailable, "Etiket printeri seçilməyib (Parametrlər → Etiket çapı)." without a printer
// and "Printer açılmadı: ..." when the printer cannot be opened; a spooler failure after
// that passes through as platform::SpoolerError.
size_t print_labels(const std::vector<Record>& items, const Record& cfg,
                    const LayoutChooser& layouts,
                    platform::Spooler& spooler = platform::system_spooler());

}  // namespace varokan::devices
