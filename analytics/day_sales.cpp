// Net sales per day and the weekday-and-trend forecast learnt from the last 8 weeks.
#include <algorithm>
#include <array>
#include <cmath>

#include "analytics/smart_reports.h"
#include "store/data_store.h"
#include "store/report_periods.h"

namespace varokan::analytics {

// Produces a date-to-net-sales series and, from it, a function that predicts a day's sales. The
// forecast reads the 56 days before today, leaving out the unfinished day, averages them by
// weekday and scales the result by a damped trend. Dates missing from the series count as days
// without sales.
DaySeries _day_sales(DataStore& st, Day s, Day e) {
    // Every store books refunds through the one day-netting step; its errors are database
    // errors and reach the caller rather than being hidden behind a sum without refunds.
    const ReportBounds a{iso_text(s), iso_text(add_days(e, 1))};
    DaySeries out;
    for (const auto& [day, sums] : net_by_day(st.conn(), {"SUM(s.total)"}, a))
        if (const auto d = iso_day(day)) out[*d] = sums.empty() ? 0.0 : sums.front();
    return out;
}

namespace {

// Eight full weeks hold each weekday eight times and split into two 28-day halves for the trend.
constexpr int HISTORY_DAYS = 56;
constexpr int MIN_DATA_DAYS = 10;

double value_on(const DaySeries& hist, Day d) {
    const auto it = hist.find(d);
    return it == hist.end() ? 0.0 : it->second;
}

double sum_back(const DaySeries& hist, Day t, int from, int to) {
    double sum = 0;
    for (int i = from; i <= to; ++i) sum += value_on(hist, add_days(t, -i));
    return sum;
}

}  // namespace

ForecastModel _forecast_model(DataStore& st) {
    const Day t = local_today();
    const DaySeries hist = _day_sales(st, add_days(t, -HISTORY_DAYS), add_days(t, -1));
    int data_days = 0;
    std::optional<Day> first;
    for (const auto& [d, v] : hist)
        if (v > 0) {
            ++data_days;
            if (!first) first = d;
        }
    // With too little history the forecast is returned empty beside the day count, so a caller
    // must check before using it.
    if (data_days < MIN_DATA_DAYS) return {{}, data_days};
    double wd_sum[7] = {}, all = 0;
    int wd_count[7] = {}, span = 0;
    for (int i = 1; i <= HISTORY_DAYS; ++i) {
        const Day d = add_days(t, -i);
        // Days before the first sale are left out of the averages, while later days without sales
        // count as 0.
        if (d < *first) break;
        const double v = value_on(hist, d);
        wd_sum[weekday_index(d)] += v;
        ++wd_count[weekday_index(d)];
        all += v;
        ++span;
    }
    const double base_all = all / std::max(1, span);
    double trend = 1.0;
    const double prev28 = sum_back(hist, t, 29, 56);
    // The trend needs sales on the oldest day of the window, otherwise the older half would be
    // short. The clamp and square root damp it: 1200 against 1000 is 1.2 and becomes about 1.095.
    if (prev28 > 0 && *first <= add_days(t, -HISTORY_DAYS))
        trend = std::sqrt(std::clamp(sum_back(hist, t, 1, 28) / prev28, 0.8, 1.25));
    std::array<std::optional<double>, 7> wd_avg;
    for (int w = 0; w < 7; ++w)
        if (wd_count[w] > 0) wd_avg[w] = wd_sum[w] / wd_count[w];
    // The averages are captured by value because the function outlives this call. A weekday
    // without history uses the overall average, and a negative result becomes 0.
    return {[wd_avg, base_all, trend](Day d) {
                return std::max(0.0, wd_avg[weekday_index(d)].value_or(base_all) * trend);
            },
            data_days};
}

}  // namespace varokan::analytics
