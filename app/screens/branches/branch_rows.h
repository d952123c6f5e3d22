// Small widget helpers of the branches window's tabs and dialogs.
#pragma once

#include "ui/widget.h"

namespace varokan::app {

// Destroys every widget inside `area`, newest first.
inline void empty_area(ui::Widget* area) {
    while (!area->children().empty()) area->children().back()->destroy();
}

}  // namespace varokan::app
