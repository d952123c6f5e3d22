// A page that shows every kind of the widget set once, for looking at the look in light
// and dark and at other scalings.
#pragma once

#include "ui/widget.h"

namespace varokan::ui {

// Builds the gallery inside `parent` (which it fills).
void build_gallery(Widget* parent);

}  // namespace varokan::ui
