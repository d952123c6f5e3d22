// Typing into an entry as a scanner or a hand does in a window test: the keyboard taken,
// the old text replaced, then Enter pressed there and the events handled.
#pragma once

#include <string>

#include "tests/app/event_loop.h"
#include "ui/entry.h"
#include "ui/tcl.h"

namespace varokan::testing {

inline void type_and_enter(ui::Entry& entry, const std::string& text) {
    entry.focus_force();
    entry.erase("0", "end");
    entry.insert("0", text);
    ui::Tk::get().call({"event", "generate", entry.entry_path(), "<Return>"});
    app::loop::settle();
}

}  // namespace varokan::testing
