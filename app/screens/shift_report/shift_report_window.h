// The X/Z report window of one shift: its figures as cards on a scrolling page, printed or
// saved as the 40-column report text.
#pragma once

#include "app/app_context.h"
#include "store/record.h"

namespace varokan::app {

// Opens the X (`final` false) or Z report window of `shift` with its summary `summ` as
// handed over, and returns at once.
void open_shift_report(AppContext& ctx, const Record& shift, const Record& summ, bool final);

}  // namespace varokan::app
