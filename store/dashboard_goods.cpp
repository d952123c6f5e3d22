// The dashboard's best-selling goods (by revenue and by quantity) and the revenue share of
// each category over a short window. Both count the sales still completed by their
// creation time: a sale refunded later drops out of every window.
#include <algorithm>
#include <string>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/report_periods.h"

namespace varokan {

namespace {

constexpr long MAX_WINDOW_DAYS = 36500;  // a century: beyond it a window means nothing

// The first `n` rows (all of them when there are fewer).
Record first_rows(const Records& rows, size_t n) {
    Record out = Record::array();
    for (size_t k = 0; k < rows.size() && k < n; ++k) out.push_back(rows[k]);
    return out;
}

// A row count as the caller gives it; nothing or below zero gives 0.
size_t row_count(const Record& n) { return static_cast<size_t>(std::clamp(number_of(n), 0.0, 1e6)); }

// The whole number of days of a category window: "day" is 1, else digits only.
long window_days(const std::string& period) {
    if (period == "day") return 1;
    const bool digits = !period.empty() && period.size() <= 5 &&
                        std::all_of(period.begin(), period.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || std::stol(period) > MAX_WINDOW_DAYS)
        throw ValidationError("Dövr gün sayı ilə yazılmalıdır: " + period);
    return std::stol(period);
}

}  // namespace

Record DataStore::dash_top(const Record& period, const Record& n) {
    const std::string p = text_of(period);
    const long days = p == "7" ? 7 : p == "30" ? 30 : 1;
    const Day today = local_today();
    const Records rows = report_products(day_start_iso(add_days(today, 1 - days)), day_start_iso(add_days(today, 1)));
    Records by_qty = rows;
    std::stable_sort(by_qty.begin(), by_qty.end(),
                     [](const Record& a, const Record& b) { return number_of(a["qty"]) > number_of(b["qty"]); });
    const size_t count = row_count(n);
    return Record{{"rev", first_rows(rows, count)}, {"qty", first_rows(by_qty, count)}};
}

Record DataStore::dash_categories(const Record& period, const Record& top_n) {
    const std::string p = text_of(period);
    const size_t count = row_count(top_n);
    return _dash_cached(Record::array({"cats", p, count}),
                        [this, p, count] { return _dash_categories(p, static_cast<int64_t>(count)); });
}

Record DataStore::_dash_categories(const Record& period, const Record& top_n) {
    const long days = window_days(text_of(period));
    const std::string start = day_start_iso(add_days(local_today(), 1 - days));
    const std::string sql = std::string("SELECT ") + report_sql::CAT + " AS category, SUM(" + report_sql::REV +
                            ") AS amount " + report_sql::ITEMS_SRC +
                            " WHERE s.status = 'completed' AND s.created_at >= ? GROUP BY 1 ORDER BY amount DESC";
    const size_t count = row_count(top_n);
    Record rows = Record::array();
    double total = 0;
    for (const Record& g : conn().query(sql, {start})) {
        const double amount = money(number_of(g["amount"]));
        if (!(amount > 0)) continue;
        total += amount;
        if (rows.size() < count) rows.push_back(Record::array({text_of(g["category"]), amount}));
    }
    return Record{{"rows", std::move(rows)}, {"total", money(total)}};
}

}  // namespace varokan
