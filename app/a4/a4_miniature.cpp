/*
 * Lays out the sample invoice as a flat list of canvas items. Painter first turns the style into
 * point sizes, weight and colours, then paint moves a y cursor down the page, with table returning
 * the y below its last row so that the total and signatures follow it. Items are painted in list
 * order, so later ones cover earlier ones. Nothing measures text: the spacing comes from multiples
 * of the point sizes.
 */
#include "app/a4/a4_miniature.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "store/text_fold.h"

namespace varokan::app {

namespace {

// Canvas units per millimetre: the 210 mm width becomes 386.4, which with PAGE_X ends at 403.4 on
// the 420 wide canvas. The height is cut to 86 percent, about 470, so that the sheet fits in 520.
constexpr double MM = 1.84;
constexpr double PAGE_X = 17, PAGE_Y = 10;
constexpr double PAGE_W = 210 * MM, PAGE_H = 297 * MM * 0.86;
constexpr double MARGIN = 12 * MM;
constexpr double X0 = PAGE_X + MARGIN, Y0 = PAGE_Y + MARGIN;
constexpr double XR = PAGE_X + PAGE_W - MARGIN;
constexpr double INNER = PAGE_W - 2 * MARGIN;
constexpr double CENTRE = PAGE_X + PAGE_W / 2;
constexpr std::size_t CELL_CHARS = 22;

const char* const SAMPLE_SHOP = "Nümunə Market";
const char* const SAMPLE_CONTACT = "Bakı, ... küç. • 050 123 45 67 • VÖEN: 1234567890";

// The shares are relative weights, not fractions of the whole: all seven add up to 1.03, and table
// divides by the sum of the columns shown.
struct MiniColumn {
    const char* head;
    double share;
    const char* switch_key;  // none: always drawn
};
const MiniColumn MINI_COLUMNS[] = {{"№", 0.06, nullptr},      {"Mal", 0.36, nullptr},    {"Barkod", 0.20, "bc"},
                              {"Say", 0.08, nullptr},     {"Qiymət", 0.11, nullptr}, {"Endirim", 0.10, "disc"},
                              {"Məbləğ", 0.12, nullptr}};
// The sample rows, one text per column of MINI_COLUMNS.
const char* const SAMPLE_ROWS[4][7] = {
    {"1", "Çörək «Bakı Çörəkçisi»", "4760011220036", "2", "0.80", "", "1.60"},
    {"2", "Pendir ağ (çəki)", "2200102004567", "0.456", "12.00", "", "5.47"},
    {"3", "Süd 1 L", "4760112000154", "1", "1.90", "0.10", "1.80"},
    {"4", "Sirab 1.5 L", "4760000000023", "2", "1.10", "", "2.20"},
};

// lw is the width of cell borders and signature lines; the rule under the shop header is one
// wider.
struct Ink {
    const char* ink;
    int lw;
    const char* outline;
    const char* head_fill;
};

// Keeps a reference to the style, so the record must outlive the painter.
class Painter {
  public:
    Painter(const Record& style, std::string shop)
        : style_(style), shop_(std::move(shop)), family_(field(style, "family")),
          wt_(truth_of(member(style, "bold")) ? "bold" : "normal"),
          ink_(truth_of(member(style, "dark")) ? Ink{"#000", 2, "#000", "#d9d9d9"} : Ink{"#333", 1, "#999", "#eeeeee"}) {
        const int size = static_cast<int>(number_of(member(style, "size"), 13));
        ft_ = scaled_pt(static_cast<int>(number_of(member(style, "title"), 18)));
        fc_ = scaled_pt(size - 1);
        fs_ = scaled_pt(size);
        fh_ = scaled_pt(size + 4);
    }

    std::vector<MiniItem> paint() {
        double y = Y0;
        // The sheet must be the first item, or its white fill would hide what was drawn before it.
        rect(PAGE_X, PAGE_Y, PAGE_X + PAGE_W, PAGE_Y + PAGE_H, {"-fill", "#ffffff", "-outline", ""});
        text(X0, y, "nw", trim(shop_).empty() ? SAMPLE_SHOP : shop_, ft_, "bold", "#000");
        y += ft_ * 1.6;
        text(X0, y, "nw", SAMPLE_CONTACT, fc_, wt_, ink_.ink);
        y += fs_ * 1.8;
        line(X0, y, XR, y, ink_.lw + 1);
        y += 10;
        text(CENTRE, y, "n", "SATIŞ QAİMƏSİ", fh_, "bold", "#000");
        y += fh_ * 2;
        // At the default sizes the table starts at y 81.68, and its five rows of 12.6 end at
        // 144.68.
        y = table(y);
        y += 12;
        text(XR, y, "ne", "CƏMİ:  13.27 AZN", fh_, "bold", "#000");
        if (truth_of(member(style_, "signs"))) signatures(y + fs_ * 5);
        return std::move(items_);
    }

  private:
    bool shown(const MiniColumn& c) const { return !c.switch_key || truth_of(member(style_, c.switch_key)); }

    double table(double y) {
        double total_share = 0;
        for (const MiniColumn& c : MINI_COLUMNS)
            if (shown(c)) total_share += c.share;
        const double rh = fs_ * 2.1;
        for (int row = 0; row < 5; ++row) {
            double cx = X0;
            for (std::size_t i = 0; i < std::size(MINI_COLUMNS); ++i) {
                if (!shown(MINI_COLUMNS[i])) continue;
                // Hidden columns give their room to the others: Mal is about 120 wide with all
                // columns and about 169 without barcode and discount.
                const double cw = INNER * MINI_COLUMNS[i].share / total_share;
                const bool head = row == 0;
                rect(cx, y, cx + cw, y + rh,
                     {"-fill", head ? ink_.head_fill : "", "-outline", ink_.outline, "-width", std::to_string(ink_.lw)});
                const std::string cell = head ? MINI_COLUMNS[i].head : SAMPLE_ROWS[row - 1][i];
                // The cut is by characters, not by measured width; the longest sample name has
                // exactly 22.
                text(cx + 3, y + rh / 2, "w", cut_chars(cell, CELL_CHARS), fs_, head ? "bold" : wt_,
                     head ? "#000" : ink_.ink);
                cx += cw;
            }
            y += rh;
        }
        return y;
    }

    void signatures(double y) {
        const char* const labels[] = {"Təhvil verdi:", "Təhvil aldı:"};
        for (int i = 0; i < 2; ++i) {
            // Each signature takes half the inner width, and its line stops 20 short to leave a
            // gap.
            const double sx = X0 + i * INNER / 2;
            text(sx, y, "nw", labels[i], fs_, wt_, ink_.ink);
            line(sx, y + fs_ * 3, sx + INNER / 2 - 20, y + fs_ * 3, ink_.lw);
        }
    }

    void rect(double x1, double y1, double x2, double y2, Texts options) {
        items_.push_back({"rectangle", {x1, y1, x2, y2}, std::move(options)});
    }
    void line(double x1, double y1, double x2, double y2, int width) {
        items_.push_back({"line", {x1, y1, x2, y2}, {"-fill", "#000", "-width", std::to_string(width)}});
    }
    void text(double x, double y, const char* anchor, const std::string& t, int pt, const std::string& weight,
              const char* fill) {
        items_.push_back({"text", {x, y}, {"-anchor", anchor, "-text", t, "-fill", fill},
                          {family_, std::to_string(pt), weight}});
    }

    const Record& style_;
    std::string shop_, family_, wt_;
    Ink ink_;
    int ft_ = 8, fc_ = 5, fs_ = 6, fh_ = 8;
    std::vector<MiniItem> items_;
};

}  // namespace

// The floor of 5 keeps small sizes readable: 9 gives 4.47, cut to 4 and raised to 5, while 18
// gives 8.
int scaled_pt(int p) { return std::max(5, static_cast<int>(std::trunc(p * 1.84 * 0.27))); }

std::vector<MiniItem> a4_miniature(const Record& style, const std::string& shop_name) {
    return Painter(style, shop_name).paint();
}

}  // namespace varokan::app
