// The "Satış dinamikası" card of the dashboard's second row: revenue as a bar chart over
// the period picked in its title row (today hour by hour, the last 7 or the last 30 days),
// read from the store's `dash_chart` and drawn by the window's one bar chart. The period
// picked is kept in the window's dashboard memory, so a rebuilt page shows it again.
//
// A chart the store could not give falls back on the page's own seven days while "7 gün"
// is picked (the same days); under "Bu gün" or "30 gün" the chart stays empty and says that
// its figures could not be read, rather than showing another period's bars.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Frame;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The text drawn across the chart when its figures could not be read.
inline constexpr const char* SALES_CHART_UNREAD = "Satış məlumatı oxunmadı: —";

// The bars of one period: labels under the bars and their values, oldest first; `unread`
// when the store could not give them and the page had nothing for that period either.
struct ChartPoints {
    std::vector<std::string> labels;
    std::vector<double> values;
    bool unread = false;
};

// The chart points of the store's answer (pairs of label and value).
ChartPoints chart_points(const Records& points);
// What stands in for a failed read of the period `key`: for "7" the page's `days` of
// `dashboard_data` (pairs of week-day number and that day's net sales, oldest first), each
// labelled with its week-day's short name; for any other period, and without those seven
// days, no bars and `unread`.
ChartPoints chart_fallback(const std::string& key, const Record& dd);

struct SalesCard {
    ui::Frame* card = nullptr;
    ui::SegmentedButton* period = nullptr;
    ui::Widget* canvas = nullptr;  // the plain Tk canvas the chart is drawn on
};

// Builds the card in `row` (the page's second row, gridded at row 0, column 0, 14 px of
// space on its right), loads the remembered period's chart and draws it. `dd` is the page's
// `dashboard_data`. Every pick of a period loads again; a change of the canvas's size
// redraws the bars it holds without asking the store.
SalesCard _sales_card(AppContext& ctx, ui::Widget* row, const Record& dd);

}  // namespace varokan::app
