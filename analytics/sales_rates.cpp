// Each product's average daily sales and the goods that run out within the days a question
// names.
#include <algorithm>
#include <cmath>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "analytics/analysis_text.h"
#include "analytics/question_days.h"
#include "analytics/analysis_sql.h"
#include "analytics/smart_reports.h"
#include "store/data_store.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::analytics {

using smart::_q;
using smart::_r;

// The sum is divided by all calendar days of the window, also those without sales: 42 pieces in 21
// days give 2 a day. `days` must be above 0.
DailyRates _daily_rate(DataStore& st, int days) {
    // Today is one of the days, so a window of 21 days starts 20 days back.
    const std::string first = iso_text(add_days(local_today(), -(days - 1)));
    DailyRates out;
    for (const SmartRow& r :
         _q(st,
            std::string("SELECT i.product_id, SUM(i.quantity) FROM ") + SALES_FIRST +
                " WHERE s.status = 'completed' AND s.created_at >= ? AND i.product_id IS NOT "
                "NULL GROUP BY i.product_id",
            {first}))
        out[text_of(r[0])] = number_of(r[1]) / days;
    return out;
}

// The first "<digits> <unit>" of the lower-cased question: its number, and whether the unit
// was a week word; none without a match.
std::optional<std::pair<int, bool>> days_named(const std::string& q, bool weeks) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    // The unit needs no word end after it, so "30 gündə" gives 30 days. "2 həftə" gives 2 and true
    // with `weeks`, and no match without it.
    const std::string rx = weeks ? "(\\d{1,3})\\s*(gün|gun|həftə|hefte)" : "(\\d{1,3})\\s*(gün|gun)";
    std::unique_ptr<icu::RegexPattern> p(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(rx), 0, where, status));
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(pylower(q));
    std::unique_ptr<icu::RegexMatcher> m(p->matcher(in, status));
    if (U_FAILURE(status) || !m->find()) return std::nullopt;
    std::string digits, unit;
    m->group(1, status).toUTF8String(digits);
    m->group(2, status).toUTF8String(unit);
    // ICU's \d takes digits of every script; only ASCII ones are read as a number.
    if (!all_digits(digits)) return std::nullopt;
    // The pattern allows at most three digits, so `stoi` cannot overflow.
    return std::pair{std::stoi(digits), unit == "həftə" || unit == "hefte"};
}

namespace {

// Keeps the days left as a number for sorting, beside the finished display row.
struct OutRow {
    double days;
    SmartRow row;
};

}  // namespace

// Divides each product's stock by its average daily sales over 21 days and lists those that run
// out within the horizon, which is 14 days when the question names none.
SmartResult rep_stockout(DataStore& st, const std::string& q) {
    const DailyRates rate = _daily_rate(st, 21);
    const Day t = local_today();
    const auto named = days_named(q, false);
    const int horizon = named ? named->first : 14;
    std::vector<OutRow> out;
    for (const SmartRow& p : _q(st, "SELECT id, name, stock FROM products WHERE archived = 0")) {
        const auto it = rate.find(text_of(p[0]));
        // A product without sales in the window has no rate; the 0 makes the next check skip it
        // before the division.
        const double r = it == rate.end() ? 0 : it->second;
        const double stock = number_of(p[2]);
        // Goods already at or below zero stock are left out, as the list is about what is still to
        // run out.
        if (r <= 0 || stock <= 0) continue;
        const double days = stock / r;
        // The unrounded value is compared: at 2 a day a stock of 28 lasts 14 days and stays in,
        // while 30 lasts 15 and drops out.
        if (days > horizon) continue;
        const Record shown = _r(days, 1);
        // Sorting uses the rounded days, as shown in the row. The date takes whole days only: a
        // stock of 10 at 4 a day lasts 2.5 days and gives the date two days from today.
        out.push_back({number_of(shown),
                       {p[1], _r(stock, 3), _r(r, 2), shown,
                        day_month(add_days(t, static_cast<long>(std::floor(days))))}});
    }
    // The stable sort keeps goods with equal days in the order the query returned them.
    std::stable_sort(out.begin(), out.end(),
                     [](const OutRow& a, const OutRow& b) { return a.days < b.days; });
    SmartResult res;
    res.title = "Nə vaxt qurtaracaq — " + std::to_string(horizon) + " gün ərzində";
    // Set here so that `_answer` does not label the result with the intent that led to it.
    res.intent = "stockout";
    res.cols = {"Mal", "Qalıq", "Gündə satılır", "Neçə günə çatır", "Təxmini tarix"};
    // Only the rows are moved out; `out` keeps its `days`, which the closing sentence still reads
    // from the first entry.
    for (OutRow& o : out) res.rows.push_back(std::move(o.row));
    // Returning here keeps the sentence below from reading a first row that does not exist.
    if (res.rows.empty()) {
        res.say = "Yaxın " + std::to_string(horizon) +
                  " gündə qurtaracaq mal görünmür (son 3 həftənin satışına görə).";
        return res;
    }
    res.say = std::to_string(res.rows.size()) + " mal " + std::to_string(horizon) +
              " gün ərzində qurtara bilər. Ən tez: «" + text_of(res.rows[0][0]) +
              "» — təxminən " + fixed_text(out[0].days, 0) + " günə.";
    res.note = "Sifariş üçün yazın: «Ağıllı sifariş».";
    return res;
}

}  // namespace varokan::analytics
