// Choosing a value in an option menu as the user does: open it, arrow to the value, Enter.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/event_loop.h"
#include "ui/dropdown_menu.h"
#include "ui/option_menu.h"
#include "ui/tcl.h"

namespace varokan::testing {

inline void choose_in_menu(ui::OptionMenu* m, const std::string& value) {
    const auto& values = m->values();
    const int from = static_cast<int>(std::find(values.begin(), values.end(), m->get()) - values.begin());
    const int to = static_cast<int>(std::find(values.begin(), values.end(), value) - values.begin());
    ASSERT_NE(from, to) << value << " is chosen already";
    m->open();
    app::loop::settle();
    const std::string list = m->dropdown().path();
    app::loop::give_focus(list);
    auto& tk = ui::Tk::get();
    for (int i = from; i != to; i += to > from ? 1 : -1)
        tk.call({"event", "generate", list, "<KeyPress>", "-keysym", to > from ? "Down" : "Up"});
    tk.call({"event", "generate", list, "<KeyPress>", "-keysym", "Return"});
    app::loop::settle();
}

}  // namespace varokan::testing
