// The width of an option menu that shows its longest choice whole: a filter menu of "Bütün
// istifadəçilər" or "Bütün ödənişlər" is never cut, whatever the screen's scaling.
//
// Window thread only (it measures text through Tk).
#pragma once

#include "store/record.h"

namespace varokan::app {

// The logical width for a menu of `values` in `font_option` at the widget's `scaling`: the
// widest choice and the menu's arrow part, and at least `least`.
int menu_width(const Texts& values, const Record& font_option, double scaling, int least);

}  // namespace varokan::app
