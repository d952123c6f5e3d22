// A product's stock history: a dialog listing every stock movement of one product within a
// period, oldest first, with the balance after each, opened from the stock movement report
// for the product of a row and the report's period. It only shows data. The movements are
// read before the window opens, so a failed read opens nothing.
//
// Window thread only.
#pragma once

#include "store/clock.h"
#include "store/record.h"

namespace varokan::app {
class AppContext;
class ListTable;
}  // namespace varokan::app
namespace varokan::ui {
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::restaurant {

class ZidezizaDev;

// The dialog shown last, for its callers' tests.
struct RsHistoryDialog {
    ui::Toplevel* win = nullptr;
    app::ListTable* table = nullptr;
    ui::Label* note = nullptr;  // "no movement" or "the list is cut"; null when neither
};

// `row` is the report's RsStockRow (id, name, unit, open, close); start and end the period.
RsHistoryDialog rs_stock_history_dialog(ZidezizaDev& window, const Record& row, Day start, Day end);

}  // namespace varokan::restaurant
