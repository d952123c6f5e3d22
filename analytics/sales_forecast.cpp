// The sales forecast for the horizon a question names, day by day, with what is already
// sold, the expected profit and the strongest day.
#include <algorithm>

#include "analytics/analysis_text.h"
#include "analytics/smart_reports.h"
#include "store/data_store.h"

namespace varokan::analytics {

using smart::_has;
using smart::K;

namespace {

// Indexed by `weekday_index`, where 0 is Monday and 6 is Sunday.
const char* const WD_AZ[7] = {"Bazar ertəsi", "Çərşənbə axşamı", "Çərşənbə", "Cümə axşamı",
                              "Cümə",         "Şənbə",           "Bazar"};

// The days to forecast, the wording for the title and the sentence, and in `done` the net sales
// already made in the running month or week. `done` stays 0 for horizons that are not a running
// period.
struct Horizon {
    std::vector<Day> days;
    std::string label;
    double done = 0;
};

// Both ends are included; the list is empty when `first` lies after `last`, as for the rest of a
// month on its last day.
std::vector<Day> days_from(Day first, Day last) {
    std::vector<Day> out;
    for (Day d = first; d <= last; d = add_days(d, 1)) out.push_back(d);
    return out;
}

double sold_since(DataStore& st, Day first, Day t) {
    double sum = 0;
    for (const auto& [d, v] : _day_sales(st, first, t)) sum += v;
    return sum;
}

// The first matching wording wins, so a question naming both tomorrow and this month is answered
// for tomorrow. Today is never among the forecast days; in a running period its sales count in
// `done`.
Horizon horizon(DataStore& st, const std::string& qk, Day t) {
    const Day tomorrow = add_days(t, 1);
    const int wd = weekday_index(t);
    if (_has(qk, {"sabah", "завтра"})) return {{tomorrow}, "sabah", 0};
    if (_has(qk, {"gələn həftə", "следующей неделе"})) {
        // On a Wednesday `wd` is 2, so next Monday is 7 - 2 = 5 days ahead; on a Monday it is 7
        // days ahead, not today.
        const Day monday = add_days(t, 7 - wd);
        return {days_from(monday, add_days(monday, 6)), "gələn həftə", 0};
    }
    // The month words also in their case forms, which the search key spells apart ("ayın"
    // keys as "ain").
    if (_has(qk, {"gələn ay", "gələn ayın", "gələn ayı", "следующем месяце"})) {
        const Day first = next_month(month_start(t));
        return {days_from(first, month_end(first)), "gələn ay", 0};
    }
    if (_has(qk, {"ay sonu", "bu ay", "bu ayın", "bu ayı", "ayın sonu", "конца месяца"}))
        return {days_from(tomorrow, month_end(t)), "bu ay (ay sonuna qədər)",
                sold_since(st, month_start(t), t)};
    // On a Sunday `wd` is 6, so the range ends today, before tomorrow: no day is left and only
    // `done` carries a figure.
    if (_has(qk, {"bu həftə", "этой неделе"}))
        return {days_from(tomorrow, add_days(t, 6 - wd)), "bu həftə (bazar gününə qədər)",
                sold_since(st, week_start(t), t)};
    return {days_from(tomorrow, add_days(t, 7)), "gələn 7 gün", 0};
}

SmartResult too_little_history(int days) {
    SmartResult r;
    r.title = "Satış proqnozu";
    r.cols = {"Məlumat"};
    r.note = "Proqnoz üçün ən azı 10 günlük satış lazımdır (indi " + std::to_string(days) +
             " gün var).";
    return r;
}

}  // namespace

SmartResult rep_forecast(DataStore& st, const std::string& q) {
    const std::string qk = K(q);
    // Questions about goods running out are handed to `rep_stockout` before the forecast model is
    // built, so they need no minimum sales history.
    if (_has(qk, {"bitəcək", "qurtaracaq", "qurtarar", "bitər", "nə vaxt bit", "neçə günə",
                  "закончится"}))
        return rep_stockout(st, q);
    const ForecastModel model = _forecast_model(st);
    // An empty `f` must not be called; the model gives its day count so that the note can say how
    // much history there is.
    if (!model.f) return too_little_history(model.days);
    const Day t = local_today();
    const Horizon h = horizon(st, qk, t);
    SmartResult r;
    double fc = 0, best_value = 0;
    std::optional<size_t> best;
    for (const Day d : h.days) {
        const Record cell = money_cell(model.f(d));
        const double v = number_of(cell);
        // The index is taken before the row is added, so it points at this day's row. The strict
        // comparison keeps the earliest of equal days, and the first day is taken even when its
        // forecast is 0.
        if (!best || v > best_value) best = r.rows.size(), best_value = v;
        fc += v;
        r.rows.push_back({day_month(d), WD_AZ[weekday_index(d)], cell});
    }
    // The 28 days before today give the profit share; today is left out because its sales are not
    // complete.
    const PeriodMetrics m = _metrics(st, add_days(t, -28), add_days(t, -1));
    // With sales of 1000 and profit of 250 the share is 0.25, so a forecast of 400 promises a
    // profit of 100. Without sales the share is 0, and the sentence names no profit.
    const double ratio = m.sales != 0 ? m.profit / m.sales : 0;
    std::string say = capitalized(h.label) + " üçün təxmini satış: " + amount_text(fc) + " ₼";
    if (h.done != 0)
        say += " (artıq satılıb " + amount_text(h.done) + " ₼ → ay/həftə cəmi təxminən " +
               amount_text(h.done + fc) + " ₼)";
    say += ratio > 0 ? ", təxmini xeyir " + amount_text(fc * ratio) + " ₼." : std::string(".");
    // A single day has no strongest day to name, and with no rows `best` is empty and must not be
    // read.
    if (r.rows.size() > 1)
        say += " Ən güclü gün — " + text_of(r.rows[*best][1]) + " (" + text_of(r.rows[*best][0]) +
               "), təxminən " + amount_text(best_value) + " ₼.";
    say += " Hesablama son 8 həftənin satışına, həftə günlərinə və trendə görədir — bayram və "
           "aksiyalar nəzərə alınmır.";
    r.title = "Satış proqnozu — " + h.label;
    r.cols = {"Tarix", "Gün", "Təxmini satış ₼"};
    // Up to 14 days are drawn as bars, longer horizons as a line.
    r.chart = {r.rows.size() <= 14 ? "bar" : "line", "Tarix", "Təxmini satış ₼"};
    r.note = "Cəmi: " + amount_text(fc) + " ₼";
    r.say = say;
    return r;
}

}  // namespace varokan::analytics
