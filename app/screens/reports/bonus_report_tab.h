// The reports screen's "Bonuslar" tab: for the period, first the seller bonus per seller, then
// the customer bonus per customer. Each block is a title, a line on the bonus settings now in
// force and a read-only table whose last row is the bold "CƏMİ"; a block without rows shows
// its empty text instead of the table. The tab has no tools, no sorting and no row action.
//
// A period can hold thousands of customers, and every one of them gets a row; the rows go
// into the fast table (one Tk item per row) rather than a label per cell, which would make
// tens of thousands of widgets on the window thread (bench/bonus_tab_bench.cpp).
//
// Window thread only. Store reads are not caught: a failed read stops the drawing where it
// stands (the seller block stays when the customer report fails) and reaches the caller.
#pragma once

#include <string>
#include <vector>

#include "app/screens/reports/report_range.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// One block of the tab as it is drawn: texts only.
struct BonusBlock {
    std::string title;
    std::string note;
    Texts headers;
    std::vector<int> widths;  // the columns' shares of the width
    std::vector<Texts> rows;  // the store's rows in its order, then "CƏMİ" when there are rows
    std::string empty;        // shown instead of the table when there are no rows
};

// The seller block from `report_sellers` rows and the seller bonus percent.
BonusBlock seller_bonus_block(const Records& sellers, double cashier_pct);
// The customer block from `report_customer_bonus` rows and `bonus_settings`.
BonusBlock customer_bonus_block(const Records& customers, const Record& settings);

// A percent of the settings as the notes write it: no trailing zeros, no point for a whole
// number (2 -> "2", 2.5 -> "2.5").
std::string bonus_percent_text(double pct);

// Draws both blocks of `range` into `rep_table` (emptied by the caller) and a closing spacer:
// reads the seller rows and percent and draws that block before it reads the customer rows
// and settings.
void _render_bonus_report(AppContext& ctx, ui::Widget* rep_table, const ReportRange& range);

}  // namespace varokan::app
