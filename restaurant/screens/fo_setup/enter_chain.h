// Enter through a dialog's fields: Enter (or keypad Enter) in a field moves the focus to
// the next one with its whole text selected; in the last it runs the dialog's action.
//
// Window thread only.
#pragma once

#include <vector>

#include "ui/tcl.h"

namespace varokan::ui {
class Entry;
}

namespace varokan::restaurant::fs {

void enter_chain(const std::vector<ui::Entry*>& fields, ui::Callback on_last);
// Puts the focus into `entry` with its whole text selected.
void focus_all(ui::Entry* entry);

}  // namespace varokan::restaurant::fs
