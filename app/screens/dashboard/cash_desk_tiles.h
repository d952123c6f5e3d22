// The tile design of the dashboard's cash-desk section: one wide card with the heading
// "Bugünkü satış — kassalar üzrə", today's revenue with its change against yesterday, and a
// row of cells for the first four desks of today's sale lines by name, then the total cell
// "Cəmi" over every desk of the day when more than one desk is shown. Each cell shows the
// desk's takings, its cash and card amounts with the receipts paid in each, its receipts
// and its returns.
//
// It reads today's returns that the dashboard's build stored in the window's memory (none
// before the first build: no returns) and this computer's desk name only when there are no
// sale lines. It writes nothing and keeps nothing.
//
// Window thread only. A failure while drawing goes to the caller; what was made stays.
#pragma once

#include <cstddef>
#include <optional>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// How many desk cells the tile shows at most.
inline constexpr std::size_t TILE_DESKS = 4;

// Draws the tile in row 0, column `col` of `parent`'s grid (14 px on its left at every
// column). `rev` is today's revenue as the dashboard data gives it (shown as it is),
// `chg` its change against yesterday in percent (none without a yesterday) and `yest`
// yesterday's revenue.
void _kassa_tile(AppContext& ctx, ui::Widget* parent, int col, const Record& today_sales,
                 double rev, std::optional<double> chg, double yest);

}  // namespace varokan::app
