// The three summary cards over the receipts list of the "Qaimələr" tab: how many receipts
// are in force, their amount, and how many were cancelled. The figures are the store's
// sums over the whole period and search (`receipts_summary`), not only the rows the list
// shows.
//
// Window thread only.
#pragma once

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class Look;

// Replaces the cards in the strip `strip` (three grid columns) with those of `figures`
// ({completed, total, cancelled}); all three are drawn, also when 0.
void draw_receipt_cards(Look& look, ui::Widget* strip, const Record& figures);

}  // namespace varokan::app
