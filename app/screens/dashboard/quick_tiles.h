// The large coloured shortcut tiles at the top of the dashboard in the icon-rail layout:
// new sale, goods receiving, new product, credit payment, expense entry and reports. Only
// the tiles of screens the user may open, and that are built, are shown.
//
// Window thread only.
#pragma once

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;
class DashboardHost;

// Packs the row of the QUICK_TILES (app/fixed_tables/tables.h) into `parent`; nothing at all (no row, no gap) when no tile is left.
void _quick_tiles(AppContext& ctx, DashboardHost& host, ui::Widget* parent);

}  // namespace varokan::app
