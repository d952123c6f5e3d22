/*
 * Turns the pushed cart or sale record and the window's size into font sizes, row counts and
 * finished texts, and works out where a picture sits in its box. The functions share no state, so
 * they can be called in any order, but sizes feed one another: display_fonts gives the base size
 * that display_rows and paid_font take, and the row count then goes to cart_view. A missing or
 * wrongly typed field reads as 0 or as empty text rather than as an error.
 */
#include "app/screens/customer_display/display_view.h"

#include <algorithm>
#include <cmath>

#include "store/money.h"
#include "store/quantity_text.h"

namespace varokan::app::cdisp {

namespace {

double number_in(const Record& r, const char* key) {
    const Record v = r.is_object() ? r.value(key, Record()) : Record();
    return v.is_number() ? v.get<double>() : 0.0;
}

std::string text_in(const Record& r, const char* key) {
    const Record v = r.is_object() ? r.value(key, Record()) : Record();
    return v.is_string() ? v.get<std::string>() : "";
}

}  // namespace

DisplayFonts display_fonts(int height) {
    DisplayFonts f;
    // At height 768 the base is 768 / 34 = 22, the total 85 and the welcome max(32, 59) = 59; the
    // lower bounds take over in small windows.
    f.fz = std::max(12, height / 34);
    f.shop = f.fz + 6;
    f.total = std::max(40, height / 9);
    f.welcome = std::max(f.fz + 10, height / 13);
    f.sub = f.fz + 2;
    return f;
}

int paid_font(int height, int fz) { return std::max(fz + 8, height / 20); }

int display_rows(int height, int fz) {
    // Rows share 55 % of the height at 2.6 base sizes each: 768 with base 22 gives 422.4 / 57.2,
    // cut to 7.
    return std::max(3, static_cast<int>((height * 0.55) / (fz * 2.6)));
}

int panel_width(int width, bool with_pictures) {
    return with_pictures ? static_cast<int>(width * 0.42) : width;
}

CartView cart_view(const Record& state, int rows) {
    CartView view;
    const Record lines =
        state.is_object() ? state.value("lines", Record::array()) : Record::array();
    const int count = lines.is_array() ? static_cast<int>(lines.size()) : 0;
    // Ten lines with room for 7 start at index 3, so three are left out; a negative `rows` counts
    // as 0.
    const int first = std::max(0, count - std::max(rows, 0));
    view.left_out = first;
    if (first > 0) view.overflow = "… daha " + std::to_string(first) + " mal yuxarıda";
    for (int i = first; i < count; ++i) {
        const Record& line = lines[static_cast<size_t>(i)];
        const double qty = number_in(line, "qty"), price = number_in(line, "price");
        view.lines.push_back({text_in(line, "name"), fmt_money(money(qty * price)),
                              fmt_qty(qty) + " " + text_in(line, "unit") + " × " + fmt_money(price),
                              i == count - 1});
    }
    const double reductions = number_in(state, "discount") + number_in(state, "bonus");
    if (reductions > 0.004) view.discount = "Endirim / bonus: \u2212" + fmt_money(reductions);
    // The total is taken from the state, not summed here, so the lines left out do not change it.
    view.total = fmt_money(number_in(state, "total"));
    return view;
}

std::string paid_line(const Record& sale) {
    std::string line = "Ödənilən: " + fmt_money(number_in(sale, "total"));
    const double change = number_in(sale, "change");
    if (change != 0.0) line += "     Qalıq: " + fmt_money(change);
    return line;
}

Fit fit_in_box(int pic_w, int pic_h, int box_w, int box_h) {
    box_w = std::max(1, box_w);
    box_h = std::max(1, box_h);
    pic_w = std::max(1, pic_w);
    pic_h = std::max(1, pic_h);
    Fit f;
    // Cross-multiplying compares the aspect ratios without division, in 64 bits so large sizes do
    // not overflow. A 1600 × 900 picture in 800 × 600 gives 960000 > 720000, so the width fills
    // the box, the height becomes 450 and y is 75.
    if (static_cast<long long>(pic_w) * box_h > static_cast<long long>(box_w) * pic_h) {
        f.width = box_w;
        f.height =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(pic_h) * box_w / pic_w)));
    } else {
        f.height = box_h;
        f.width =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(pic_w) * box_h / pic_h)));
    }
    f.x = (box_w - f.width) / 2;
    f.y = (box_h - f.height) / 2;
    return f;
}

}  // namespace varokan::app::cdisp
