// A plain Tk font description (as `Look::_tkfont` gives it) as the one Tcl word that the
// "-font" option of a plain Tk widget or canvas item takes.
//
// Window thread only (it makes Tcl objects).
#pragma once

#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::app {

ui::Arg tk_font_arg(const Record& description);

}  // namespace varokan::app
