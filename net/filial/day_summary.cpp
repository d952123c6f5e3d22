/*
 * Builds the record of this store's figures for the day, and fetches the relay's reply to br_get.
 * summary reads the period figures, walks the product list once and shares the unarchived products
 * with the counts and with extra_block. Failures are treated in three ways: a failed debt figure
 * becomes 0, extra_block keeps the fields it had set, and an error in the other queries leaves
 * summary altogether. Amounts are rounded when they go into the record, not while they are summed.
 */
#include "net/filial/day_summary.h"

#include <algorithm>
#include <cstdio>

#include "analytics/smart_reports.h"
#include "net/filial/relay_client.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/report_periods.h"
#include "store/smart_reports/smart_helpers.h"
#include "store/text_fold.h"

namespace varokan::filial {
namespace {

// The sale lines with their sale and product, as the report engine's source, but walked
// from the sales of the period (CROSS JOIN fixes that order): grouped by product, the
// planner would otherwise read every sale line of all time through the product index.
const std::string LINES_OF_SALES = std::string(" FROM sales s CROSS JOIN sale_items i ON s.id = i.sale_id") +
                                   " LEFT JOIN products p ON p.id = i.product_id";

double r2(double v) { return round_places(v, 2); }
double r3(double v) { return round_places(v, 3); }

double num(const Record& v) { return number_of(v, 0.0); }

// Readers tell the amounts apart by position: cash, card, credit. The end bound is the day after
// the last one, so that the last day counts in full.
Record pay_split(DataStore& st, Day from, Day to) {
    const std::vector<double> v =
        net_sums(st.conn(), {"SUM(s.cash_part)", "SUM(s.card_part)", "SUM(s.credit_part)"},
                 report_bounds(iso_text(from), iso_text(add_days(to, 1))));
    return Record::array({r2(v.at(0)), r2(v.at(1)), r2(v.at(2))});
}

std::string peak_text(DataStore& st, Day from) {
    // Characters 12 and 13 of the time text are the hour. The totals of one hour are added over
    // all the days since the start, so this is the strongest hour of the whole span, not of one
    // day.
    const Record row = st.conn().query_one(
        "SELECT substr(created_at, 12, 2) AS h, SUM(total) AS t FROM sales WHERE status = 'completed' "
        "AND created_at >= ? GROUP BY 1 ORDER BY 2 DESC LIMIT 1",
        {iso_text(from)});
    const std::string h = field(row, "h");
    // Anything but two digits gives empty text, so stoi below cannot throw.
    if (h.size() != 2 || !std::isdigit(static_cast<unsigned char>(h[0])) ||
        !std::isdigit(static_cast<unsigned char>(h[1])))
        return "";
    const int hour = std::stoi(h);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:00–%02d:00", hour, (hour + 1) % 24);
    return buf;
}

// Low and out never overlap: with a minimum of 5, a stock of 3 is low and a stock of 0 is out. A
// product without a minimum is never low.
bool is_low(const Record& p) {
    const double stock = num(member(p, "stock")), min = num(member(p, "min_stock"));
    return min > 0 && stock > 0 && stock <= min;
}
bool is_out(const Record& p) { return num(member(p, "stock")) <= 0; }

// The extra block; stops at its first failure and keeps what it had set.
void extra_block(DataStore& st, Record& out, Day today, const std::vector<const Record*>& listed) {
    try {
        out["today_pay"] = pay_split(st, today, today);
        out["month_pay"] = pay_split(st, month_start(today), today);
        const Day week_from = add_days(today, -6);
        const analytics::DaySeries sales = analytics::_day_sales(st, week_from, today);
        std::map<std::string, double> profit;
        for (const Record& r : st.conn().query(
                 std::string("SELECT substr(s.created_at, 1, 10) AS d, SUM(") + smart::REV + ") - SUM(" +
                     smart::COST + ") AS p" + LINES_OF_SALES +
                     " WHERE s.status = 'completed' AND s.created_at >= ? GROUP BY 1",
                 {iso_text(week_from)}))
            profit[field(r, "d")] = num(member(r, "p"));
        Record week = Record::array();
        // A day missing from either map gets 0 there, so the week has seven entries, oldest first,
        // also when some days had no sales.
        for (int i = 0; i < 7; ++i) {
            const Day d = add_days(week_from, i);
            const auto s = sales.find(d);
            const auto p = profit.find(iso_text(d));
            week.push_back(Record::array({iso_text(d), r2(s == sales.end() ? 0.0 : s->second),
                                          r2(p == profit.end() ? 0.0 : p->second)}));
        }
        out["week"] = week;
        out["peak"] = peak_text(st, week_from);
        Record items = Record::array();
        for (const Record* pp : listed) {
            const Record& p = *pp;
            // The limit counts the goods taken, not those looked at, and the order is that of the
            // product list.
            if (items.size() >= 60) break;
            if (!is_out(p) && !is_low(p)) continue;
            items.push_back(Record::array({trim(field(p, "barcode")), member(p, "name"),
                                           r3(num(member(p, "stock"))), num(member(p, "min_stock"))}));
        }
        out["out_items"] = items;
    } catch (const std::exception&) {
        // Readers take each field of the block as optional.
    }
}

}  // namespace

Record summary(DataStore& st) {
    // Read once and handed on, so the periods agree even when midnight passes during the work.
    const Day today = local_today();
    const analytics::PeriodMetrics t = analytics::_metrics(st, today, today);
    const Day yesterday = add_days(today, -1);
    const analytics::PeriodMetrics y = analytics::_metrics(st, yesterday, yesterday);
    const analytics::PeriodMetrics m = analytics::_metrics(st, month_start(today), today);

    // Held until the end, because listed keeps pointers into this list.
    const ProductList products = st.products();
    std::vector<const Record*> listed;
    for (const Record& p : *products)
        if (!truth_of(member(p, "archived"))) listed.push_back(&p);
    double stock_value = 0;
    long long low = 0, out = 0;
    for (const Record* pp : listed) {
        const Record& p = *pp;
        // Negative stock counts as none: -3 pieces at a cost of 2 add 0, not -6.
        stock_value += std::max(0.0, num(member(p, "stock"))) * num(member(p, "cost"));
        low += is_low(p) ? 1 : 0;
        out += is_out(p) ? 1 : 0;
    }
    const std::string last_sale =
        text_of(st.conn().scalar("SELECT MAX(created_at) FROM sales WHERE status = 'completed'"));
    const Record open_shifts = st.conn().scalar("SELECT COUNT(*) FROM shifts WHERE status = 'open'");

    double sup_debt = 0, cust_debt = 0;
    try {
        sup_debt = num(member(st.dashboard_extra(8), "sup_debt"));
    } catch (const std::exception&) {
        sup_debt = 0;
    }
    try {
        const Record ds = st.debtors();
        // A customer in credit does not lower the sum: debts of 50 and -20 give 50.
        for (const Record& d : ds.is_array() ? ds : Record::array())
            cust_debt += std::max(0.0, num(member(d, "debt")));
    } catch (const std::exception&) {
        cust_debt = 0;
    }
    Record top = Record::array();
    // MAX picks one name per product, as its lines may carry different ones. Lines with a null
    // product_id would fall into one common group, since GROUP BY treats nulls as equal.
    for (const Record& r : st.conn().query(
             std::string("SELECT MAX(i.name) AS n, SUM(") + smart::REV + ") AS v" + LINES_OF_SALES +
                 " WHERE s.status = 'completed' AND s.created_at >= ? GROUP BY i.product_id "
                 "ORDER BY 2 DESC LIMIT 5",
             {iso_text(today)}))
        top.push_back(Record::array({member(r, "n"), r2(num(member(r, "v")))}));

    Record rec = Record::object();
    extra_block(st, rec, today, listed);
    rec["today"] = r2(t.sales);
    rec["today_profit"] = r2(t.profit);
    rec["today_checks"] = t.checks;
    rec["today_refunds"] = r2(t.refunds);
    rec["yest"] = r2(y.sales);
    rec["month"] = r2(m.sales);
    rec["month_profit"] = r2(m.profit);
    rec["stock_value"] = r2(stock_value);
    rec["products"] = static_cast<long long>(listed.size());
    rec["low"] = low;
    rec["out"] = out;
    rec["last_sale"] = last_sale;
    rec["open_shifts"] = static_cast<long long>(num(open_shifts));
    rec["sup_debt"] = r2(sup_debt);
    rec["cust_debt"] = r2(cust_debt);
    rec["top"] = top;
    rec["version"] = APP_VERSION;
    rec["mode"] = st.mode();
    return rec;
}

// The reply is handed on as it came; telling an error reply from a report is up to the caller.
Record report(const Record& c) { return request(_auth(c, Record{{"op", "br_get"}})); }

}  // namespace varokan::filial
