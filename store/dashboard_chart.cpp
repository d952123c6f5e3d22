// The dashboard's revenue chart: today hour by hour, or the last 7 or 30 days day by day.
// It counts the sales still completed by the moment they were recorded: a refunded sale is
// missing from its own hour or day, and a refund is not subtracted on its day.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"

namespace varokan {

namespace {

constexpr int FIRST_HOUR = 9;

std::string two_digits(int n) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

Record point(const std::string& label, double amount) { return Record::array({label, money(amount)}); }

// From 09 (or the first hour with sales, when earlier) to the current hour (or the last hour
// with sales, when later).
Record hourly_points(const Records& hours, int current_hour) {
    std::map<int, double> revenue;
    for (const Record& r : hours) revenue[static_cast<int>(number_of(r["hour"]))] = number_of(r["revenue"]);
    const int first = revenue.empty() ? FIRST_HOUR : std::min(FIRST_HOUR, revenue.begin()->first);
    const int last = revenue.empty() ? current_hour : std::max(current_hour, revenue.rbegin()->first);
    Record points = Record::array();
    for (int h = first; h <= last; ++h) {
        const auto it = revenue.find(h);
        points.push_back(point(two_digits(h), it == revenue.end() ? 0.0 : it->second));
    }
    return points;
}

std::string day_label(Day d, bool last, int n) {
    if (last) return "Bu gün";
    if (n == 7) return weekday_short_name(weekday_index(d));
    return two_digits(static_cast<int>(static_cast<unsigned>(d.day()))) + "." +
           two_digits(static_cast<int>(static_cast<unsigned>(d.month())));
}

}  // namespace

Records DataStore::dash_chart(const Record& period) {
    const std::string p = text_of(period);
    const Day today = local_today();
    if (p == "day") {
        const Records hours = report_hourly(day_start_iso(today), day_start_iso(add_days(today, 1)));
        const int hour = std::stoi(format_local(now(), "%H"));
        const Record points = hourly_points(hours, hour);
        return Records(points.begin(), points.end());
    }
    const int n = p == "30" ? 30 : 7;
    const Day start = add_days(today, 1 - n);
    std::map<std::string, double> by_day;
    for (const Record& r : conn().query("SELECT substr(created_at, 1, 10) AS d, SUM(total) AS v FROM sales "
                                        "WHERE status = 'completed' AND created_at >= ? GROUP BY 1",
                                        {day_start_iso(start)}))
        by_day[text_of(r["d"])] = number_of(r["v"]);
    Records points;
    for (int i = 0; i < n; ++i) {
        const Day d = add_days(start, i);
        const auto it = by_day.find(iso_text(d));
        points.push_back(point(day_label(d, i == n - 1, n), it == by_day.end() ? 0.0 : it->second));
    }
    return points;
}

}  // namespace varokan
