// The two card builders of the management dashboard: the large content card with a bold
// title row (the sales chart, the top goods, the computers, the attention list and the
// category shares each live in one) and the low key-figure card of the KPI row. Both read
// no data and keep no state; their colours come from the look, so they follow the theme.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "ui/tcl.h"

namespace varokan::ui {
class Frame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

// A content card and its title row. The caller places the card, packs its own controls into
// `head` at the right (after the title) and packs its content into `card` under the row.
struct DashCard {
    ui::Frame* card = nullptr;
    ui::Frame* head = nullptr;
};

// A content card in `parent` titled `title`, not placed.
DashCard _dash_card(Look& look, ui::Widget* parent, const std::string& title);

// One key-figure card placed in row 0, column `col` of `parent`'s grid: an icon square tinted
// with `color` (#rrggbb), the caption `title` with the figure `value` under it, and the
// first two non-empty texts of `lines` at the right. With a `command`, a left press anywhere
// on the card runs it.
void _kpi_mini(Look& look, ui::Widget* parent, int col, const std::string& icon,
               const std::string& title, const std::string& value, const std::string& color,
               const std::vector<std::string>& lines = {}, ui::Callback command = {});

}  // namespace varokan::app
