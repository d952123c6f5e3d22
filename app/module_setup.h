// The process-wide set-up of the window module, run once by a program entry before any
// window is built.
#pragma once

namespace varokan::app {

// Prepares the widget set for the program's windows, in this order:
//  1. shared fonts and the idle-task guard: the widget layer keeps one Tk font per
//     family, size, weight and scaling, and skips its own idle passes while a page build
//     holds `ui::IdleBlock` (the screen switch and the settings page opener do);
//  2. the appearance "light" and the colour theme "green", so that widgets are drawn
//     light until a screen applies the stored appearance, and so that the greens that
//     `apply_design` recolours are those of this theme;
//  3. smooth wheel scrolling of scrollable frames (90 px a notch, the fraction carried
//     over), which the scrollable frame does itself;
//  4. the colours at their classic values and the designs (colors.h), ready for
//     `apply_design`, which keeps the classic look at its first call.
void module_setup();

}  // namespace varokan::app
