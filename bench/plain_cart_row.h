// The plain Tk floor of one cart row: the same widgets as the till's cart row (its top line
// with name and sum, three sub-line labels, the controls line, the separator), made by hand
// so that the cart benchmarks can print the till beside what Tk itself costs.
#pragma once

#include <string>

#include "store/record.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::bench {

// Fills `row` with the cart row's widgets for a product `name` at 1.50 ₼.
inline void fill_plain_cart_row(ui::Widget* row, const std::string& name, const std::string& font) {
    auto* top = row->make<ui::TkWidget>("frame");
    top->pack(Record{{"fill", "x"}});
    for (const std::string& t : {name, std::string("1.50 ₼")})
        top->make<ui::TkWidget>("label", ui::Words{"-text", t, "-font", font})
            ->pack(Record{{"side", "left"}});
    for (int i = 0; i < 3; ++i) row->make<ui::TkWidget>("label", ui::Words{"-text", "", "-font", font});
    auto* controls = row->make<ui::TkWidget>("frame");
    controls->pack(Record{{"fill", "x"}});
    for (const char* t : {"−", "1", "+", " × 1.50 ₼", "stok 1000", "％", "🗑"})
        controls->make<ui::TkWidget>("label", ui::Words{"-text", t, "-font", font})
            ->pack(Record{{"side", "left"}});
    row->make<ui::TkWidget>("frame", ui::Words{"-height", 1})->pack(Record{{"fill", "x"}});
}

}  // namespace varokan::bench
