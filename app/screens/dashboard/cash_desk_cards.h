// The card design of the dashboard's cash-desk section: one wide card headed "Bugünkü
// satış — kassalar üzrə" in the accent, an optional strip of heading figures, and one box
// per desk the caller lists (cash and card with the number of sales paid in each, the
// total "Yekun", receipts and returns), then the overall box "Ümumi satış" over the listed
// desks: their sales and their returns, so that it adds up to the boxes beside it.
//
// It reads today's returns that the dashboard's build stored in the window's memory (none
// before the first build: no returns). It writes nothing and keeps nothing.
//
// Window thread only. A failure while drawing goes to the caller; what was made stays.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// (caption, value) pairs of the heading strip, values already written out.
using HeadFigures = std::vector<std::pair<std::string, std::string>>;

// Draws the card in row 0 of `parent`'s grid from column `col` over four columns: a box
// for each desk of `terms` in its order (a desk without lines gets zeros), from the lines
// of `today_sales`, and the heading strip of `head` (none when it is empty).
void _kassa_card(AppContext& ctx, ui::Widget* parent, int col, const Texts& terms,
                 const Record& today_sales, const HeadFigures& head);

}  // namespace varokan::app
