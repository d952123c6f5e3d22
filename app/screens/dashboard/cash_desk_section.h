// What the cash-desk designs read of the window: today's returns that the dashboard's build
// stored in its memory, and this computer's desk name for a day without sale lines.
//
// Window thread only.
#pragma once

#include <cstddef>

#include "app/screens/dashboard/cash_desk_figures.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;

// The return counts of the summary in the dashboard's memory; empty before its first build.
ReturnCounts today_return_counts(AppContext& ctx);

// The section of `today_sales` with its first `shown` desks (desk_section); this computer's
// desk name is asked only when there are no lines.
DeskSection today_desk_section(AppContext& ctx, const Record& today_sales, std::size_t shown);

}  // namespace varokan::app
