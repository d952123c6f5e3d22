// A confirmed move between warehouse and shop floor reopened for correction: its lines go
// into the warehouse move screen, which then confirms them as the move's new version.
//
// Window thread only.
#pragma once

#include "store/record.h"

namespace varokan::app {

class AppContext;

// Opens the move `doc` (as get_stock_doc gives it, completed) in the warehouse move screen
// for correction; administrators only. Lines the screen holds are dropped after asking, and
// goods that left the catalogue are named and asked about first, since the correction
// takes their part of the move back. No answers "no" change nothing.
void _whm_edit_open(AppContext& ctx, const Record& doc);

}  // namespace varokan::app
