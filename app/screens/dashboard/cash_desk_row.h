// The dashboard's cash-desk row: one card for each cash desk of today's sale lines (the
// first five by name), each with a stripe in the desk's colour, its takings, receipts and
// returns, its cash and card amounts and a bar with its share of the day; then, when more
// than one desk is shown, the total card "Cəmi" over every desk of the day. The total card
// (or a lone desk card) also shows the change against yesterday.
//
// The row reads today's returns that the dashboard's build stored in the window's memory
// (`DashPageState::today_returns`, none before the first build: no returns), and this
// computer's desk name only when there are no sale lines today. It writes nothing and keeps
// nothing: the dashboard draws it anew on every build.
//
// Window thread only. A failure while drawing goes to the caller.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// How many desk cards the row shows at most.
inline constexpr std::size_t ROW_DESKS = 5;

// The change text of the row: "▲ 12%" for 12.4, "▼ 3%" for −3.2, "▼ 0%" for −0.3 (whole
// percent, a tie to the even number).
std::string row_change_text(double chg);

// Packs the row into `container` (filling its width, 14 px below it) from `today_sales`
// (the dashboard data's list), `chg` (today's revenue against yesterday's in percent, none
// without a yesterday) and yesterday's revenue `yest`.
void _kassa_row(AppContext& ctx, ui::Widget* container, const Record& today_sales,
                std::optional<double> chg, double yest);

}  // namespace varokan::app
