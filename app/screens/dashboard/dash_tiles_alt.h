// Three tall figure cards for other card layouts of the dashboard, beside its KPI mini card
// and content card: a KPI tile (icon square, title, big value, change arrow, note, detail
// lines, optional click), a stat card tinted in its own colour (dot, title, big value, trend
// badge, highlighted extra figure) and today's sales tile. Each builds one card in `parent`
// and places it in row 0 of its grid at column `col`; the column weights are the caller's.
// They read no data and keep nothing; colours come from `look` when they build.
//
// Window thread only. A failure while building goes to the caller; the widgets made up to
// then stay in `parent`.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/tcl.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class Look;

// The change of a figure in percent as the tiles show it: "▲" for x ≥ 0 (the sign of x
// itself, before rounding), "▼" below, a blank, |x| with `decimals` decimals (a tie to the
// even digit) and "%" (12.345 → "▲ 12.3%", −0.04 → "▼ 0.0%"; with none, −0.3 → "▼ 0%").
std::string change_arrow_text(double x, int decimals = 1);

using DetailLines = std::vector<std::pair<std::string, std::string>>;

// A KPI tile: `icon` in a square tinted with `color` (#rrggbb), `title`, the big `value` as
// given, the change arrow of `delta` when there is one and the note `sub`, then the detail
// lines of `extra` (label, value) under a separator. With a `command`, a left press on the
// card frame or its top or bottom row runs it (not on its labels).
void _kpi_tile(Look& look, ui::Widget* parent, int col, const std::string& icon,
               const std::string& title, const std::string& value, std::optional<double> delta,
               const std::string& sub, const std::string& color, ui::Callback command = {},
               const std::optional<DetailLines>& extra = std::nullopt);

// A stat card tinted with `color` (#rrggbb): a dot, the `title` in the colour, `icon` at the
// right when not empty, the big `value`, the `subtitle` (a green or red badge when it starts
// with "↑" or "↓") and, when `extra` is given, its caption and figure under a separator.
void _stat_card(Look& look, ui::Widget* parent, int col, const std::string& title,
                const std::string& value, const std::string& icon, const std::string& color,
                const std::string& subtitle,
                const std::optional<std::pair<std::string, std::string>>& extra = std::nullopt);

// Today's sales "Bugünkü satış": `rev` in manat and its change `chg` in percent against
// yesterday, or yesterday's `yest` when there is no change to show.
void _sales_tile(Look& look, ui::Widget* parent, int col, double rev, std::optional<double> chg,
                 double yest);

}  // namespace varokan::app
