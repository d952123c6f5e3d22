// The analyses of the question engine: period figures and their comparison, daily net
// sales with the weekday-and-trend forecast, sales rates with stock-out dates, the smart
// reorder, purchase-cost changes, the problem finder and the daily smart summary.
//
// Window thread (the store's connection); everything only reads. Database errors pass to
// the caller, except in the two guarded steps of the daily summary.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/smart_result.h"
#include "store/clock.h"
#include "store/smart_reports/smart_helpers.h"

namespace varokan {
class DataStore;
}

namespace varokan::analytics {

using smart::NamedParty;

// ---- period figures

// The figures of the days `s`..`e` (both included, an absent bound open on that side):
// completed sales by their time, their lines' profit, and the refunds by their refund time.
// Full precision; callers round for display.
struct PeriodMetrics {
    double sales = 0;
    long long checks = 0;
    double profit = 0;
    double markup = 0;  // profit ÷ cost × 100, 0 without a positive cost
    double refunds = 0;
};
PeriodMetrics _metrics(DataStore& st, const std::optional<Day>& s, const std::optional<Day>& e);

// The change of `a` against the base `b` in percent; none for an absent or zero base.
std::optional<double> _pct(double a, const std::optional<double>& b);

// ---- daily net sales and the forecast

// Net sales per day of the days `s`..`e` (both included), later refunds booked on their
// refund day; a day without sales or refunds is absent.
using DaySeries = std::map<Day, double>;
DaySeries _day_sales(DataStore& st, Day s, Day e);

// The forecast of one day's sales (never below 0), and the number of days among the last 56
// with positive net sales; `f` is empty below 10 such days.
struct ForecastModel {
    std::function<double(Day)> f;
    int days = 0;
};
ForecastModel _forecast_model(DataStore& st);

// ---- sales rates

// Product id → average quantity sold per calendar day over the last `days` days (today
// included); products without a completed sale in the window are absent.
using DailyRates = std::map<std::string, double>;
DailyRates _daily_rate(DataStore& st, int days = 30);

// ---- purchase-cost changes

// One product's latest purchase-cost change of at least 2 %.
struct CostChange {
    std::string pid, name, firm;
    double old_cost = 0, new_cost = 0;
    std::string date;  // "YYYY-MM-DD" of the newer receipt
};
// The latest change of each product whose newer receipt lies from `since` ("YYYY-MM-DD") up
// to `until` (included; none: up to now), by ascending product id.
std::vector<CostChange> _cost_changes(DataStore& st, const std::string& since,
                                      const std::optional<std::string>& until = std::nullopt);

// ---- the problem finder and the daily summary

struct ProblemRecord {
    int level = 1;  // 3 a direct loss, 2, 1
    std::string kind, object, detail;
};
// The findings of the seven checks, gravest level first, in check order within a level.
std::vector<ProblemRecord> problems(DataStore& st);

struct Insight {
    std::string icon, text, kind;
};
// The daily summary, never empty, cut to its first `limit` lines.
std::vector<Insight> insights(DataStore& st, int limit = 8);

// ---- the reports (store and question text; a SmartResult with `ok` true)

SmartResult rep_compare(DataStore& st, const std::string& q);
SmartResult rep_forecast(DataStore& st, const std::string& q);
SmartResult rep_stockout(DataStore& st, const std::string& q);
SmartResult rep_order(DataStore& st, const std::string& q,
                      const std::optional<NamedParty>& sup = std::nullopt);
SmartResult rep_price_up(DataStore& st, const std::string& q);
SmartResult rep_problems(DataStore& st, const std::string& q = "");
SmartResult rep_insights(DataStore& st, const std::string& q = "");

}  // namespace varokan::analytics
