// The keyboard focus of a start screen (the login panel, the first-run setup).
#pragma once

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

// Gives `field` the keyboard focus now and takes it back a few times in the next second:
// the window manager may hand the focus elsewhere while the window comes up. The timers
// end with the field.
void focus_at_start(ui::Widget* field);

}  // namespace varokan::app
