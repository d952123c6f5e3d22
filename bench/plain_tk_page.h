// The floor of a window page's build: `widgets` plain Tk frames and labels, ten to a row, on a
// frame placed over `window`, drawn and destroyed again.
#pragma once

#include <string>

#include "store/record.h"
#include "ui/fonts.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::bench {

inline void plain_tk_page(ui::Widget& window, int widgets) {
    const std::string font = ui::plain_font(12, false, 1.0);
    auto* page = window.make<ui::TkWidget>("frame");
    page->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
    ui::TkWidget* row = nullptr;
    for (int i = 1; i < widgets; ++i) {
        if (i % 10 == 1) {
            row = page->make<ui::TkWidget>("frame");
            row->pack(Record{{"fill", "x"}});
        } else {
            row->make<ui::TkWidget>("label", ui::Words{"-text", "Mal " + std::to_string(i), "-font", font})
                ->pack(Record{{"side", "left"}});
        }
    }
    ui::Tk::get().update_idletasks();
    page->destroy();
}

}  // namespace varokan::bench
