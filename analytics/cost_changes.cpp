// Purchase-cost changes read from the goods receipts, and the report of the goods whose
// cost rose (or fell) in a period, with the margin at the old and the new cost.
#include <algorithm>
#include <cmath>
#include <map>

#include "analytics/analysis_text.h"
#include "analytics/smart_reports.h"
#include "store/data_store.h"

namespace varokan::analytics {

using smart::_has;
using smart::_q;
using smart::_r;
using smart::K;

// Walks the completed receipt lines once, product by product in time order, and notes where a cost
// moved by 2% or more from the receipt before it. A later move replaces an earlier one, so the
// result holds at most one change per product, ordered by the text of its id. Receipts older than
// `since` are still read, because they supply the old cost for the first receipt inside the
// period. The report takes its period and direction from the question, keeps the rises or the
// falls, and joins the present selling prices to show the margin at both costs.
std::vector<CostChange> _cost_changes(DataStore& st, const std::string& since,
                                      const std::optional<std::string>& until) {
    // The end bound is the start of the day after the last one, so that a question about a
    // past period lists the latest change within it, not a later one.
    std::string before;
    // A missing or unreadable `until` leaves `before` empty, which the loop takes as no upper
    // bound.
    if (until)
        if (const auto last = iso_day(*until)) before = iso_text(add_days(*last, 1));
    std::map<std::string, double> last_cost;
    std::map<std::string, CostChange> latest;
    // The order by product and then time is what makes `last_cost` the previous receipt's cost,
    // and `ri.cost > 0` keeps the division below away from zero.
    for (const SmartRow& r :
         _q(st,
            "SELECT ri.product_id, ri.name, r.supplier, ri.cost, r.created_at FROM receipt_items "
            "ri JOIN receipts r ON r.id = ri.receipt_id WHERE r.status = 'completed' AND "
            "ri.product_id IS NOT NULL AND ri.cost > 0 ORDER BY ri.product_id, r.created_at")) {
        const std::string pid = text_of(r[0]), at = text_of(r[4]);
        // Times compare as ISO text: for an `until` of 2024-03-31 the bound is 2024-04-01, so a
        // receipt late on the 31st still counts.
        if (!before.empty() && at >= before) continue;
        const double cost = number_of(r[3]);
        const auto prev = last_cost.find(pid);
        if (prev != last_cost.end() && at >= since &&
            std::fabs(cost - prev->second) / prev->second >= 0.02)
            latest[pid] = {pid, text_of(r[1]), text_of(r[2]), prev->second, cost, at.substr(0, 10)};
        // Updated for small and early moves too, so the comparison is between neighbouring
        // receipts: 10.00, 10.15, 10.30 is two steps of about 1.5% and gives no change.
        last_cost[pid] = cost;
    }
    std::vector<CostChange> out;
    for (auto& [pid, c] : latest) out.push_back(std::move(c));
    return out;
}

namespace {

// Margin is a share of the selling price: price 10 and cost 7 give 30. A good without a price gets
// 0 instead of a division by zero.
double margin(double price, double cost) { return price > 0 ? (price - cost) / price * 100 : 0; }

// The five suppliers with most rows, "—" for rows without one.
std::string supplier_summary(const std::vector<SmartRow>& rows) {
    // A vector keeps the suppliers in the order they first appear, and the stable sort below
    // leaves equal counts in that order.
    std::vector<std::pair<std::string, int>> counts;
    for (const SmartRow& r : rows) {
        std::string firm = text_of(r[1]);
        if (firm.empty()) firm = "—";
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == firm; });
        if (it == counts.end())
            counts.push_back({firm, 1});
        else
            ++it->second;
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (size_t i = 0; i < counts.size() && i < 5; ++i)
        out += (i ? " · " : "") + counts[i].first + ": " + std::to_string(counts[i].second) + " mal";
    return out;
}

// Keeps the size of the change as a number for sorting, since the row holds it as text with a sign
// and a percent sign.
struct PriceRow {
    double shown_change;
    SmartRow row;
};

}  // namespace

SmartResult rep_price_up(DataStore& st, const std::string& q) {
    const smart::SmartPeriod p = smart::parse_period(q, "30");
    const bool falls = _has(K(q), {"ucuzlaş", "endir", "düşüb", "azalıb", "aşağı"});
    std::map<std::string, double> prices;
    for (const SmartRow& r : _q(st, "SELECT id, price FROM products"))
        prices[text_of(r[0])] = number_of(r[1]);
    const std::string since = p.first ? iso_text(*p.first) : "2000-01-01";
    const std::optional<std::string> until =
        p.last ? std::optional<std::string>(iso_text(*p.last)) : std::nullopt;
    std::vector<PriceRow> out;
    for (const CostChange& c : _cost_changes(st, since, until)) {
        if (falls ? !(c.new_cost < c.old_cost) : !(c.new_cost > c.old_cost)) continue;
        const auto it = prices.find(c.pid);
        const double price = it == prices.end() ? 0 : it->second;
        // Rounded once and used for both the cell and the sort key, so the order agrees with the
        // figures shown; 4.00 to 5.00 gives "+25.0%".
        const Record change = _r((c.new_cost - c.old_cost) / c.old_cost * 100, 1);
        // The margin columns use the present selling price for both costs: at price 10, a cost
        // going from 7 to 8 takes the margin from 30 to 20, shown as "20.0%" and "-10.0" points.
        const double now = margin(price, c.new_cost);
        out.push_back({std::fabs(number_of(change)),
                       {c.name, c.firm, _r(c.old_cost, 4), _r(c.new_cost, 4),
                        fixed_text(number_of(change), 1, true) + "%", money_cell(price),
                        fixed_text(now, 1) + "%",
                        fixed_text(now - margin(price, c.old_cost), 1, true), c.date}});
    }
    std::stable_sort(out.begin(), out.end(), [](const PriceRow& a, const PriceRow& b) {
        return a.shown_change > b.shown_change;
    });
    SmartResult res;
    res.title = std::string(falls ? "Alış qiyməti ucuzlaşan mallar" : "Alış qiyməti bahalaşan mallar") +
                " (" + p.name + ")";
    res.cols = {"Mal",          "Firma",        "Köhnə alış",       "Yeni alış", "Dəyişmə",
                "Satış qiyməti", "İndiki marja", "Marja dəyişməsi", "Tarix"};
    // The rows must be in the result before the note is written, because the supplier summary
    // counts from column 1 of `res.rows`.
    for (PriceRow& o : out) res.rows.push_back(std::move(o.row));
    if (res.rows.empty())
        res.note = capitalized(p.name) + " alış qiyməti dəyişən mal yoxdur.";
    else
        res.note = supplier_summary(res.rows) +
                   (falls ? "" : "  ·  Satış qiymətini yeniləməyi unutmayın.");
    return res;
}

}  // namespace varokan::analytics
