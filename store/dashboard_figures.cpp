// The dashboard's figures at a glance: today's sales and the refunds made today of earlier
// sales, today's revenue and profit, yesterday's revenue for the whole day and up to the
// same time of day, the last seven days and the five strongest categories of the last 30
// days. Every amount is net of later refunds (report_periods.h); only today's rows are read
// into memory, the rest are sums made by the database. Served through the dashboard cache.
#include "store/dashboard_figures.h"

#include <string>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/report_periods.h"

namespace varokan {

namespace {

constexpr int64_t DAY_MICROS = 86'400'000'000;

const char* const TODAY_SALES =
    "SELECT id, created_at, total, payment_method, terminal, cash_part, card_part FROM sales "
    "WHERE status = 'completed' AND created_at >= ?";

// Refunds of earlier days' sales made today, at the refund time and with negated amounts (a
// null stays null).
std::string todays_refunds_sql() {
    return std::string(
               "SELECT s.id, s.refunded_at AS created_at, -s.total AS total, s.payment_method, s.terminal, "
               "-s.cash_part AS cash_part, -s.card_part AS card_part FROM sales s WHERE ") +
           report_sql::LATER + " AND s.refunded_at >= ?";
}

// The same moment one day earlier on the wall clock, as ISO text (with its fraction).
std::string one_day_before(const std::string& iso) {
    return iso_of_wall_micros(*wall_micros(iso) - DAY_MICROS);
}

double first_net_sum(Database& db, const std::string& col, const ReportBounds& a, bool items = false) {
    return net_sums(db, {col}, a, items).at(0);
}

// (weekday 0 = Monday, the day's net sales) for the six days before today and today.
Record last_seven_days(Database& db, Day today) {
    const ReportBounds week{day_start_iso(add_days(today, -6)), day_start_iso(add_days(today, 1))};
    const DaySums by_day = net_by_day(db, {"SUM(s.total)"}, week);
    Record days = Record::array();
    for (int i = 6; i >= 0; --i) {
        const Day d = add_days(today, -i);
        const auto it = by_day.find(iso_text(d));
        days.push_back(Record::array({weekday_index(d), money(it == by_day.end() ? 0.0 : it->second.at(0))}));
    }
    return days;
}

}  // namespace

Record net_sales_or_unread(Database& db, const ReportBounds& a, const std::string& what) {
    try {
        return money(first_net_sum(db, "SUM(s.total)", a));
    } catch (const std::exception& e) {
        log_unread(what, e);
        return nullptr;
    }
}

Record DataStore::dashboard_data() {
    return _dash_cached("data", [this] { return _dashboard_data(); });
}

Record DataStore::_dashboard_data() {
    const std::string now_text = iso_micro(now());
    const Day today = local_today();
    const std::string t0 = day_start_iso(today), t1 = day_start_iso(add_days(today, 1));
    Database& db = conn();

    Record sales = Record::array();
    for (Record& row : db.query(TODAY_SALES, {t0})) sales.push_back(std::move(row));
    for (Record& row : db.query(todays_refunds_sql(), {t0})) {
        row["refund"] = true;
        sales.push_back(std::move(row));
    }
    const double yest = first_net_sum(db, "SUM(s.total)", {one_day_before(t0), t0});
    // Up to the current time of day one day back; unread (null) when it fails, since 0 would
    // read as a day without sales.
    const Record yest_same =
        net_sales_or_unread(db, {one_day_before(t0), one_day_before(now_text)}, "dashboard_data yest_same");
    const double cost = first_net_sum(db, std::string("SUM(") + report_sql::COST + ")", {t0, t1}, true);
    Record days = last_seven_days(db, today);
    Record cats = dash_categories("30", 5)["rows"];

    double sum = 0;
    for (const Record& s : sales) sum += number_of(s["total"]);
    const double revenue = money(sum);
    return Record{{"today_sales", std::move(sales)},
                  {"today_revenue", revenue},
                  {"yest_revenue", money(yest)},
                  {"yest_same", yest_same},
                  {"today_profit", money(revenue - cost)},
                  {"days", std::move(days)},
                  {"cats", std::move(cats)}};
}

}  // namespace varokan
