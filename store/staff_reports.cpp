// The people of a period's sales: cashiers (the name written at the till), sellers (the
// salesperson chosen for a sale) and customers. A sale counts by the status it has now and
// by its creation time: revenue while it is completed, a refund of its own period once it is
// refunded, whatever the refund day.
#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "store/data_store.h"
#include "store/money.h"
#include "store/report_periods.h"

namespace varokan {
namespace {

// The label of the sales without a seller, bound as a parameter to every seller query.
constexpr const char* NO_SELLER = "Satıcı seçilməyib";
// A missing, empty or blank seller becomes the label, and other names lose their surrounding
// spaces. The placeholder sits in the SELECT list, ahead of the dates, so the label has to be the
// first parameter bound.
const char* const SELLER_KEY = "COALESCE(NULLIF(TRIM(s.seller), ''), ?)";

// A group without completed sales has a count of 0 and gets 0.0 instead of a division by zero; 30
// over 3 sales gives 10.
double average(double sum, int64_t count) { return count ? sum / static_cast<double>(count) : 0.0; }

// The cast drops a fraction rather than rounding it, which is harmless for the COUNT and status
// sums it is used on.
int64_t whole(const Record& v) { return static_cast<int64_t>(number_of(v)); }

}  // namespace

// One pass over the sales gives both sides. A comparison in SQLite yields 1 or 0, so SUM(status =
// 'completed') counts rows, and a CASE without ELSE yields NULL, which SUM skips; COALESCE turns a
// sum of nothing into 0. A cashier whose sales were all refunded therefore still has a row, with 0
// sales beside the refunds. The end bound is exclusive.
Records DataStore::report_cashiers(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    Records rows;
    for (const Record& g : conn().query(
             "SELECT cashier, SUM(status = 'completed') AS n, "
             "COALESCE(SUM(CASE WHEN status = 'completed' THEN total END), 0) AS revenue, "
             "COALESCE(SUM(CASE WHEN status = 'completed' THEN discount END), 0) AS discount, "
             "SUM(status = 'refunded') AS refunds, "
             "COALESCE(SUM(CASE WHEN status = 'refunded' THEN total END), 0) AS refund_total, "
             "COALESCE(SUM(CASE WHEN status = 'completed' THEN cashier_bonus END), 0) AS bonus "
             "FROM sales WHERE created_at >= ? AND created_at < ? GROUP BY cashier ORDER BY "
             "revenue DESC",
             a.params())) {
        const int64_t n = whole(g["n"]);
        const double revenue = number_of(g["revenue"]);
        // Sales stored without a cashier form one group of their own, shown as "—". The average is
        // taken from the revenue as summed, before money() is applied.
        rows.push_back(Record{{"cashier", g["cashier"].is_null() ? Record("—") : g["cashier"]},
                              {"sales_count", n},
                              {"revenue", money(revenue)},
                              {"avg_check", average(revenue, n)},
                              {"discount", money(number_of(g["discount"]))},
                              {"refund_count", whole(g["refunds"])},
                              {"refund_total", money(number_of(g["refund_total"]))},
                              {"cashier_bonus", money(number_of(g["bonus"]))}});
    }
    return rows;
}

// Sales, costs and refunds are read by three queries and joined here by the seller's text. Joining
// the sale lines into the first query would repeat a sale's total, discount and bonus once per
// line: a sale of 50 with three lines would add 150.
Records DataStore::report_seller_sales(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    Database& db = conn();
    // Shared by the three queries, so their placeholders must keep one order: label, start, end.
    const Params params{NO_SELLER, a.start, a.end};
    const std::string key = SELLER_KEY;
    const Records sales = db.query(
        "SELECT " + key +
            " AS k, COUNT(*) AS n, COALESCE(SUM(s.total), 0) AS revenue, "
            "COALESCE(SUM(s.discount), 0) AS discount, COALESCE(SUM(s.cashier_bonus), 0) AS bonus "
            "FROM sales s "
            "WHERE s.status = 'completed' AND s.created_at >= ? AND s.created_at < ? GROUP BY k",
        params);
    // Cost comes from the sale lines, hence its own query. It must use the same key expression as
    // the sales query, or the lookup by seller below would miss.
    std::map<std::string, double> costs;
    for (const Record& g : db.query("SELECT " + key + " AS k, SUM(" + report_sql::COST +
                                        ") AS cost " + report_sql::ITEMS + " GROUP BY k",
                                    params))
        costs[text_of(g["k"])] = number_of(g["cost"]);
    // Holds the count and the amount of refunded sales, placed in the period by the sale's
    // creation time like the completed ones.
    std::map<std::string, std::pair<int64_t, double>> refunds;
    for (const Record& g : db.query("SELECT " + key +
                                        " AS k, COUNT(*) AS n, SUM(s.total) AS total FROM sales s "
                                        "WHERE s.status = 'refunded' AND s.created_at >= ? AND "
                                        "s.created_at < ? GROUP BY k",
                                    params))
        refunds[text_of(g["k"])] = {whole(g["n"]), number_of(g["total"])};
    Records rows;
    for (const Record& g : sales) {
        const std::string seller = text_of(g["k"]);
        const int64_t n = whole(g["n"]);
        // Passed through money() before it is used further, so the average and the profit both
        // start from the revenue that the row shows.
        const double revenue = money(number_of(g["revenue"]));
        const auto c = costs.find(seller);
        const auto r = refunds.find(seller);
        // A seller without refunds in the period is absent from the map and gets a count of 0 and
        // an amount of 0.
        const std::pair<int64_t, double> refund =
            r == refunds.end() ? std::pair<int64_t, double>{0, 0.0} : r->second;
        rows.push_back(
            Record{{"seller", seller},
                   {"none", seller == NO_SELLER},
                   {"sales_count", n},
                   {"revenue", revenue},
                   {"avg_check", average(revenue, n)},
                   {"discount", money(number_of(g["discount"]))},
                   {"profit", money(revenue - money(c == costs.end() ? 0.0 : c->second))},
                   {"bonus", money(number_of(g["bonus"]))},
                   {"refund_count", refund.first},
                   {"refund_total", money(refund.second)}});
    }
    // Puts the row of sales without a seller last whatever its revenue, and the others by falling
    // revenue: sellers with 200 and 80 stand before an unassigned 500. The query has no ORDER BY,
    // so the final order is made here.
    std::stable_sort(rows.begin(), rows.end(), [](const Record& x, const Record& y) {
        const bool xn = x["none"].get<bool>(), yn = y["none"].get<bool>();
        return xn != yn ? !xn : number_of(x["revenue"]) > number_of(y["revenue"]);
    });
    return rows;
}

// Groups by the seller text as stored, without the trimming of report_seller_sales, and leaves out
// sales with no seller instead of labelling them. The order is by bonus, with revenue deciding
// between equal bonuses.
Records DataStore::report_sellers(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    Records rows;
    for (const Record& g :
         conn().query("SELECT seller, COUNT(*) AS n, COALESCE(SUM(total), 0) AS revenue, "
                      "COALESCE(SUM(cashier_bonus), 0) AS bonus FROM sales WHERE status = "
                      "'completed' AND seller IS NOT NULL "
                      "AND seller != '' AND created_at >= ? AND created_at < ? GROUP BY seller "
                      "ORDER BY bonus DESC, revenue DESC",
                      a.params()))
        rows.push_back(Record{{"seller", g["seller"]},
                              {"sales_count", whole(g["n"])},
                              {"revenue", money(number_of(g["revenue"]))},
                              {"bonus", money(number_of(g["bonus"]))}});
    return rows;
}

// Spent, earned and used are sums over the period's completed sales that name a customer. The
// highest bonus earned comes first.
Records DataStore::report_customer_bonus(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    Records rows;
    // The customer's record now (its name, phone and bonus balance) beside the period's
    // sales; a deleted customer keeps the name stored on the sales.
    for (const Record& g : conn().query(
             "SELECT s.customer_id AS cid, MAX(s.customer_name) AS sale_name, COUNT(*) AS n, "
             "COALESCE(SUM(s.total), 0) AS spent, COALESCE(SUM(s.bonus_earned), 0) AS earned, "
             "COALESCE(SUM(s.bonus_used), 0) AS used, c.id AS found, c.name AS name, c.phone AS "
             "phone, "
             "c.bonus AS balance FROM sales s LEFT JOIN customers c ON c.id = s.customer_id "
             "WHERE s.status = 'completed' AND s.customer_id IS NOT NULL AND s.created_at >= ? AND "
             "s.created_at < ? "
             "GROUP BY s.customer_id ORDER BY earned DESC",
             a.params())) {
        std::string name = text_of(g["name"]);
        // Also covers a customer whose record exists but has an empty name; the dash stands when
        // neither source has one.
        if (name.empty()) name = text_of(g["sale_name"]);
        if (name.empty()) name = "—";
        // The id is taken from the sale, so it is there for a deleted customer too. The balance is
        // the customer's present one and need not equal earned minus used for the period.
        rows.push_back(Record{{"id", g["cid"]},
                              {"name", name},
                              {"phone", text_of(g["phone"])},
                              {"sales_count", whole(g["n"])},
                              {"spent", money(number_of(g["spent"]))},
                              {"earned", money(number_of(g["earned"]))},
                              {"used", money(number_of(g["used"]))},
                              {"balance", money(number_of(g["balance"]))}});
    }
    return rows;
}

}  // namespace varokan
