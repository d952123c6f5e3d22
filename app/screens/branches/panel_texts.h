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

// The stock warning of the panel's hint cards: another branch running out of a product that
// this store has to spare, and how much to send it.
struct StockWarning {
    Record branch;            // the warned branch's report entry
    std::string product_id;   // this store's product
    std::string product_name;
    double qty = 0;           // what to send
};
// The first warning over `branches` in report order, this store's own entry (`own_bid`)
// left out: an entry of a branch's goods running out whose barcode is one of this store's
// products (`product_of`, empty when none) with stock above its own minimum. The quantity is
// what brings the branch up to its minimum (at least 1), never more than this store has
// above its own minimum.
std::optional<StockWarning> stock_warning(
    const Record& branches, const std::string& own_bid,
    const std::function<std::optional<Record>(const std::string& barcode)>& product_of);

// The header once a report is shown: "3 filial · 09:05 vəziyyəti · filiallar 10 dəqiqədən
// bir yenilənir".
std::string panel_header_text(std::size_t branches, TimePoint shown);

// The branch detail box's text of one branch entry.
std::string branch_detail_text(const Record& branch);

}  // namespace varokan::app
