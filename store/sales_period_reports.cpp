// The period summary, its days and its hours. Money follows the later-refund rule
// (report_periods.h); the counts of sales and the hours count only the sales still completed.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"
#include "store/report_periods.h"

namespace varokan {
namespace {

// Turns the sales and gift card moves of a period into one summary record, a row per day, or a row
// per hour of the day. Each report first turns its start and end into the same bounds, and its own
// queries take a moment at the start as inside and one at the end as outside, so adjoining periods
// share no sale. The summary and the days take money from the net sums but count sales from the
// rows still completed, so a count and a revenue side by side can cover different sales. Both use
// this one cost expression, which keeps their cost and profit comparable.
const std::string COST_SUM = std::string("SUM(") + report_sql::COST + ")";

// Gift cards sold in the period less the sales of cards undone in it, and the cards sold.
Record gift_period(Database& db, const ReportBounds& a) {
    // The CASE has no ELSE, so other kinds of move, such as the 'redeem' written when a card pays
    // for a sale, give NULL and are left out of both results. Undoing a card lowers the amount but
    // not the count: cards sold for 50 and 20 with the 20 undone give 50 sold and a count of 2.
    // COALESCE covers a period without such moves, where SUM is NULL.
    const Record row = db.query_one(
        "SELECT COALESCE(SUM(CASE WHEN kind='sell' THEN amount WHEN kind='unsell' THEN -amount "
        "END), 0) AS sold, "
        "COUNT(CASE WHEN kind='sell' THEN 1 END) AS n FROM gift_card_moves WHERE created_at >= ? "
        "AND created_at < ?",
        a.params());
    // What cards paid is summed from the gift parts of sales, not from the moves, so it follows
    // the same net rule as the revenue.
    const double paid = net_sums(db, {"SUM(s.gift_part)"}, a)[0];
    return Record{{"gift_sold", money(number_of(row["sold"]))},
                  {"gift_sold_count", static_cast<int64_t>(number_of(row["n"]))},
                  {"gift_paid", money(paid)}};
}

// Gives 0 instead of dividing by zero. With `only_positive` a negative whole gives 0 too; without
// it the division is made, so -5 of -10 gives 0.5.
double ratio(double part, double whole, bool only_positive) {
    return (only_positive ? whole > 0 : whole != 0) ? part / whole : 0.0;
}

// The queries that use this must name their day column d. Its text is the key by which the maps of
// a daily report are matched.
std::string day_of(const Record& row) { return text_of(row["d"]); }

// The days of the period when its last day is at most 400 days after its first, each
// listed; none when the period is longer (or ends before it starts: then `longer` stays
// false). The first day is the start's, the last the day of the moment just before the
// end, so that an end at 00:00 closes the day before it.
std::vector<std::string> calendar_days(const ReportBounds& a, bool& longer) {
    // An early return for a bound that can't be read as a date leaves this false, so the caller
    // gets an empty list and doesn't fall back to the days with data.
    longer = false;
    // A bare date has 10 characters and is taken as the midnight that opens that day, which makes
    // the day itself lie outside the period.
    const std::string end = a.end.size() == 10 ? a.end + "T00:00:00" : a.end;
    const auto first = iso_day(a.start.substr(0, 10));
    const auto end_micros = wall_micros(end);
    if (!first || !end_micros) return {};
    // Stepping back one microsecond finds the last day inside: an end on the 4th at 00:00 gives
    // the 3rd, so a start on the 1st lists three days, while an end on the 4th at 00:01 keeps the
    // 4th.
    const auto last = iso_day(iso_of_wall_micros(*end_micros - 1).substr(0, 10));
    if (!last) return {};
    const long from = day_number(*first), to = day_number(*last);
    // The test is on the difference, so a period of 401 listed days still passes. When the end
    // lies before the start the difference is negative, and the loop below adds nothing.
    longer = to - from > 400;
    std::vector<std::string> days;
    if (longer) return days;
    for (long n = from; n <= to; ++n) days.push_back(iso_text(day_of_number(n)));
    return days;
}

}  // namespace

Record DataStore::report_summary(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    Database& db = conn();
    // The results are read by position further down, so a sum added or moved here shifts the
    // indexes of m. The 'Kartdan karta' sum takes a share of the same card_part that the plain
    // card sum holds in full; adding "card" and "c2c" would count it twice.
    const std::vector<double> m =
        net_sums(db,
                 {"SUM(s.total)", "SUM(s.subtotal)", "SUM(s.discount)", "SUM(s.cash_part)",
                  "SUM(s.card_part)", "SUM(s.credit_part)",
                  "SUM(CASE WHEN s.payment_method='Kartdan karta' THEN s.card_part END)",
                  "SUM(s.bonus_used)", "SUM(s.bonus_earned)"},
                 a);
    // The average receipt divides the total of the very sales it counts: a receipt refunded
    // since is neither in the count nor in the sum.
    const Record counted = db.query_one(
        "SELECT COUNT(*) AS n, COALESCE(SUM(total), 0) AS total FROM sales "
        "WHERE status='completed' AND created_at >= ? AND created_at < ?",
        a.params());
    // Refunds are picked by the time of the refund, not of the sale, so a sale made before the
    // period and refunded inside it is counted here.
    const Record refunds = db.query_one(
        "SELECT COUNT(*) AS n, COALESCE(SUM(total), 0) AS total FROM sales "
        "WHERE status='refunded' AND refunded_at >= ? AND refunded_at < ?",
        a.params());
    // Cost and quantity belong to sale lines and are asked for apart from the sums above: in a
    // join with its lines, a sale's total would be added once for each line.
    const std::vector<double> lines = net_sums(db, {COST_SUM, "SUM(i.quantity)"}, a, true);
    const int64_t sales_count = counted["n"].get<int64_t>();
    // Profit is taken from the already rounded revenue and cost, so it agrees with the two figures
    // shown beside it.
    const double revenue = money(m[0]), cost = money(lines[0]), profit = money(revenue - cost);
    // Margin divides profit by revenue and markup divides it by cost: revenue 100 and cost 80 give
    // 0.2 and 0.25. Both are fractions, not percents, and like avg_check they are not rounded
    // here.
    Record r{{"sales_count", sales_count},
             {"items_sold", py_round(lines[1], 3)},
             {"subtotal", money(m[1])},
             {"discount", money(m[2])},
             {"revenue", revenue},
             {"cost", cost},
             {"profit", profit},
             {"margin", ratio(profit, revenue, false)},
             {"markup", ratio(profit, cost, true)},
             {"avg_check",
              sales_count ? number_of(counted["total"]) / static_cast<double>(sales_count) : 0.0},
             {"cash", money(m[3])},
             {"card", money(m[4])},
             {"c2c", money(m[6])},
             {"credit", money(m[5])},
             {"refund_count", refunds["n"].get<int64_t>()},
             {"refund_total", money(number_of(refunds["total"]))},
             {"bonus_used", money(m[7])},
             {"bonus_earned", money(m[8])}};
    // The gift figures are merged into the same flat record, so their keys must stay different
    // from those above or they would replace them.
    const Record gifts = gift_period(db, a);
    for (const auto& [k, v] : gifts.items()) r[k] = v;
    return r;
}

// Gathers four sets of figures keyed by day text, settles which days to list, then joins them day
// by day. A day missing from a set gets 0 for its figures.
Records DataStore::report_daily(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    Database& db = conn();
    // Counts go by the day a sale was made and take in completed sales alone, unlike the net sums
    // below.
    std::map<std::string, int64_t> counts;
    for (const Record& row :
         db.query("SELECT substr(created_at, 1, 10) AS d, COUNT(*) AS n FROM sales "
                  "WHERE status='completed' AND created_at >= ? AND created_at < ? GROUP BY 1",
                  a.params()))
        counts[day_of(row)] = row["n"].get<int64_t>();
    const DaySums net = net_by_day(db, {"SUM(s.total)", "SUM(s.discount)", "SUM(s.gift_part)"}, a);
    std::map<std::string, double> gifts;
    // A day whose moves are all of other kinds still gets an entry here, because the grouping
    // makes a row for it, and so it can appear in the list of a long period.
    for (const Record& row : db.query("SELECT substr(created_at, 1, 10) AS d, SUM(CASE WHEN "
                                      "kind='sell' THEN amount WHEN kind='unsell' "
                                      "THEN -amount END) AS v FROM gift_card_moves WHERE "
                                      "created_at >= ? AND created_at < ? GROUP BY 1",
                                      a.params()))
        gifts[day_of(row)] = number_of(row["v"]);
    const DaySums costs = net_by_day(db, {COST_SUM}, a, true);

    bool longer = false;
    std::vector<std::string> days = calendar_days(a, longer);
    // A long period lists just the days found in the net sums or the gift moves, so years with few
    // sales don't fill up with empty rows. The set drops duplicates and sorts the days, and
    // year-first date text sorts in time order.
    if (longer) {
        std::set<std::string> with_data;
        for (const auto& [d, v] : net) with_data.insert(d);
        for (const auto& [d, v] : gifts) with_data.insert(d);
        days.assign(with_data.begin(), with_data.end());
    }
    Records rows;
    rows.reserve(days.size());
    for (const std::string& d : days) {
        const auto n = net.find(d);
        const auto c = costs.find(d);
        const auto g = gifts.find(d);
        const auto k = counts.find(d);
        // The count, discount and gift payments are shown only for a day that has net sums; cost
        // and gift sales are looked up on their own.
        const bool has = n != net.end();
        const double revenue = has ? money(n->second[0]) : 0.0;
        const double cost = c == costs.end() ? 0.0 : money(c->second[0]);
        rows.push_back(Record{{"date", d},
                              {"sales_count", has && k != counts.end() ? k->second : 0},
                              {"revenue", revenue},
                              {"discount", has ? money(n->second[1]) : 0.0},
                              {"cost", cost},
                              {"profit", money(revenue - cost)},
                              {"gift_sold", g == gifts.end() ? 0.0 : money(g->second)},
                              {"gift_paid", has ? money(n->second[2]) : 0.0}});
    }
    return rows;
}

// Adds up the same hour over all days of the period, from completed sales at their full total.
// This is not the net sum of the other reports, so the hours need not add up to their revenue.
Records DataStore::report_hourly(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    std::map<int, std::pair<int64_t, double>> hours;
    // Characters 12 and 13 of the time text are the hour, so a sale at T09:15 falls under 9.
    for (const Record& row :
         conn().query("SELECT CAST(substr(created_at, 12, 2) AS INTEGER) AS h, COUNT(*) AS n, "
                      "SUM(total) AS v FROM sales WHERE status='completed' AND created_at >= ? "
                      "AND created_at < ? GROUP BY substr(created_at, 12, 2)",
                      a.params()))
        hours[static_cast<int>(number_of(row["h"]))] = {row["n"].get<int64_t>(),
                                                        number_of(row["v"])};
    Records rows;
    // Without this return the loop would read the first and last entries of an empty map, which is
    // undefined.
    if (hours.empty()) return rows;
    // Runs from the first hour with sales to the last and fills the gaps with zeros: sales at 9
    // and 12 give rows for 9, 10, 11 and 12, and none for the hours outside.
    for (int h = hours.begin()->first; h <= hours.rbegin()->first; ++h) {
        const auto it = hours.find(h);
        const bool has = it != hours.end();
        rows.push_back(Record{{"hour", h},
                              {"sales_count", has ? it->second.first : 0},
                              {"revenue", has ? money(it->second.second) : 0.0}});
    }
    return rows;
}

}  // namespace varokan
