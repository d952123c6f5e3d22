// The owner's panel's figures and texts that depend on no widget: the getter of summary
// figures, a branch's week, the ranking of the branch cards, the cash share of a card, the
// detail line and the branch detail box's text.
//
// Threads: any thread; pure functions.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::app {

// The figure under `key` of `summary`; `fallback` when the summary or the key is missing or
// the value is empty, zero or null (a figure of 0 and a missing one read the same).
Record summary_figure(const Record& summary, const std::string& key, const Record& fallback = 0);

// A branch entry's week list (empty when it has not reported).
Record week_of(const Record& branch);
// The values at `pos` of each day entry of `days`, in order.
std::vector<double> day_column(const Record& days, std::size_t pos);
double week_takings(const Record& branch);

// The branch entries ordered by their takings of the period ("gun": today, "ay": this
// month), largest first; equal takings keep their report order.
std::vector<Record> ranked_branches(const Record& branches, const std::string& per);
// The cash part of takings (0 when the takings are 0.004 or less).
double cash_share(double cash, double takings);
// The parts that are not empty, joined with " · ".
std::string non_empty(const std::vector<std::string>& parts);

// The stock warning of the hint cards: another branch running out of a product that this
// store has to spare, and how much to send it.
struct StockWarning {
    Record branch;            // the warned branch's report entry
    std::string product_id;   // this store's product
    std::string product_name;
    double qty = 0;           // what to send
};
// The first warning over `branches` in report order, this store's own entry (`own_bid`) left
// out. A running-out entry [barcode, name, stock, minimum] finds this store's product by its
// trimmed barcode, or, with no barcode, by its trimmed lower-case name. The branch needs twice
// its minimum less its stock (10 when that is 0 or less); the warning stands when this store
// has at least that much above its own minimum.
std::optional<StockWarning> stock_warning(const Record& branches, const std::string& own_bid, const Records& products);

// A change against an earlier figure: its text and whether it rose (a change of 0 counts as
// a rise). None when the earlier figure is 0.004 or less.
struct PanelTrend {
    std::string text;
    bool up = true;
};
// The change of `now` against `before` in whole per cent, halves to the even neighbour:
// "▲ 12" (the caller adds its own ending).
std::optional<PanelTrend> panel_trend(double now, double before);
// "▲ 50% son 3 gün" of a change in per cent.
PanelTrend panel_growth_text(double change);
// A branch's share of the network's takings, "payı 40%"; empty when the total is 0.004 or less.
std::string panel_share_text(double takings, double total);
// A branch card's details line: best seller, busiest hour, the low and out counts.
std::string panel_details_line(const Record& summary);

// The first of the branches with the greatest week takings; none without branches.
std::optional<std::size_t> week_leader(const Record& branches);
// The branch whose last three days' average rose most against the four days before (only
// branches with seven days and an earlier average above 0.004); the earlier one on ties.
std::optional<std::pair<std::size_t, double>> fastest_growth(const Record& branches);

// The seven-day chart's scale: from `low` (0, or the lowest value when a loss lies below zero)
// up to `top` (the greatest value, at least 1).
struct PanelChartScale {
    double low = 0;
    double top = 1;
};
PanelChartScale panel_chart_scale(const std::vector<std::vector<double>>& lines);
// A scale amount as a whole number, halves to the even neighbour, thousands parted by a
// space: "12 346", "-3 086".
std::string panel_chart_amount(double v);
// The day and month of an ISO date: "2024-03-05" gives "05.03".
std::string panel_chart_day(const std::string& iso);

// The header once a report is shown: "3 filial · 09:05 vəziyyəti · filiallar 10 dəqiqədən
// bir yenilənir".
std::string panel_header_text(std::size_t branches, TimePoint shown);

// The branch detail box's text of one branch entry.
std::string branch_detail_text(const Record& branch);

}  // namespace varokan::app
