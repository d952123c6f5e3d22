// A period beside the earlier period of equal length: the five figures, the goods whose
// sales rose and fell most, a note and a sentence.
#include <algorithm>
#include <cmath>
#include <map>

#include "analytics/analysis_text.h"
#include "analytics/period_words.h"
#include "analytics/analysis_sql.h"
#include "analytics/smart_reports.h"
#include "store/data_store.h"
#include "store/money.h"
#include "store/text_fold.h"
#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace varokan::analytics {

using smart::_between;
using smart::_q;
using smart::SmartPeriod;

namespace {

// Compares two spans of days, both with inclusive ends. The question gives the current span, and
// `prev_period` derives the earlier one from its name, so `name` steers the choice as well as
// being printed: the special names must match letter for letter between the functions that set and
// test them. Both spans then go through the same metrics and per-product revenue queries. The
// product differences feed the lists of rises and falls, which the note and the sentence share.
struct Span {
    Day s, e;
    std::string name;
};

// "keçən həftə / il / gün" in a question that names no period of its own: the current
// week, year or day to compare with the one before.
std::optional<Span> from_compare_words(const std::string& q, Day t) {
    // Compiled once, on the first call, and reused by later ones.
    static const std::unique_ptr<icu::RegexPattern> rx = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError where;
        return std::unique_ptr<icu::RegexPattern>(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8("(keçən|ötən|kecen|oten)\\s+(həftə|hefte|il|gün|gun)"),
            UREGEX_UWORD, where, status));
    }();
    UErrorCode status = U_ZERO_ERROR;
    // The question is lower-cased because the pattern is written in lower case. `in` must outlive
    // the matcher, which refers to it without copying.
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(pylower(q));
    std::unique_ptr<icu::RegexMatcher> m(rx->matcher(in, status));
    if (!rx || U_FAILURE(status) || !m->find()) return std::nullopt;
    std::string unit;
    m->group(2, status).toUTF8String(unit);
    if (unit == "həftə" || unit == "hefte") return Span{week_start(t), t, "bu həftə"};
    if (unit == "il") return Span{Day{t.year(), std::chrono::January, std::chrono::day{1}}, t, "bu il"};
    // The pattern admits just the week, year and day words, so what remains here is the day.
    return Span{t, t, "bu gün"};
}

Span current_period(const std::string& q, Day t) {
    const std::string q2 = _strip_compare(q);
    const SmartPeriod p = smart::parse_period(q2);
    // The compare words are looked for in the original `q`, not in the stripped `q2`, and just
    // when `q2` names no period.
    if (!_has_period(q2))
        if (auto c = from_compare_words(q, t)) return *c;
    if (!p.first) return {month_start(t), t, "bu ay"};
    // A period with a start but no end runs to today.
    return {*p.first, p.last.value_or(t), p.name};
}

// 29 February becomes 28 February in a year without it.
Day year_before(Day d) {
    const Day back = d - std::chrono::years{1};
    if (back.ok()) return back;
    return Day{back.year(), back.month(), std::chrono::day{28}};
}

// The earlier period of equal length, by the current period's name.
Span prev_period(const Span& c) {
    if (c.name == "bu ay") {
        const Day ps = month_start(add_days(c.s, -1));
        // The cap keeps the earlier span inside its month: for 1 to 31 March in a common year, 1
        // February plus 30 days is 3 March, and the cap brings it back to 28 February.
        const Day pe = std::min(add_days(ps, day_number(c.e) - day_number(c.s)), add_days(c.s, -1));
        return {ps, pe, "keçən ayın eyni günləri"};
    }
    if (c.name == "bu il") return {year_before(c.s), year_before(c.e), "keçən ilin eyni dövrü"};
    if (c.name == "bu gün") return {add_days(c.s, -1), add_days(c.e, -1), "dünən"};
    // A shift of seven days keeps the weekdays aligned, so Monday to Wednesday is set against
    // Monday to Wednesday.
    if (c.name == "bu həftə")
        return {add_days(c.s, -7), add_days(c.e, -7), "keçən həftənin eyni günləri"};
    // Both ends count, so 10 to 14 May is 5 days and is set against 5 to 9 May, which ends the day
    // before.
    const long n = day_number(c.e) - day_number(c.s) + 1;
    return {add_days(c.s, -n), add_days(c.s, -1), "əvvəlki " + std::to_string(n) + " gün"};
}

struct Named {
    std::string name;
    double revenue = 0;
};

// Product (or the group of lines without one) → its name and revenue in the period.
std::map<std::string, Named> revenue_by_product(DataStore& st, Day s, Day e) {
    Params args;
    // Fills `args` along with the condition text, so it has to run before the query that takes
    // both.
    const std::string w = _between("s.created_at", s, e, args);
    std::map<std::string, Named> out;
    // Lines without a product form one group under "\x01". Product keys start with "p", so the two
    // kinds cannot collide.
    for (const SmartRow& r : _q(st,
                                std::string("SELECT i.product_id, MAX(i.name), SUM(") + smart::REV +
                                    ") FROM " + SALES_FIRST + " WHERE s.status = 'completed'" + w +
                                    " GROUP BY i.product_id",
                                args))
        out[r[0].is_null() ? std::string("\x01") : "p" + text_of(r[0])] = {text_of(r[1]),
                                                                          number_of(r[2])};
    return out;
}

struct Change {
    std::string name;
    double change = 0;
};

// The goods' changes, smallest first.
std::vector<Change> changes(const std::map<std::string, Named>& cur,
                            const std::map<std::string, Named>& old) {
    std::vector<Change> diff;
    // Goods missing from the earlier period count from 0: 120 against 100 gives +20, and 120
    // against nothing gives +120.
    for (const auto& [id, now] : cur) {
        const auto was = old.find(id);
        diff.push_back({now.name, now.revenue - (was == old.end() ? 0 : was->second.revenue)});
    }
    // Goods sold earlier but not now would be missed by the first loop; they enter with their
    // whole old revenue as a loss.
    for (const auto& [id, was] : old)
        if (!cur.count(id)) diff.push_back({was.name, -was.revenue});
    std::stable_sort(diff.begin(), diff.end(),
                     [](const Change& a, const Change& b) { return a.change < b.change; });
    return diff;
}

std::vector<Change> rises(const std::vector<Change>& diff) {
    std::vector<Change> out;
    // Read from the back, so the largest rise comes first. The 0.004 threshold drops rounding
    // remnants that would print as 0.00; the falls use its mirror from the front.
    for (auto it = diff.rbegin(); it != diff.rend() && out.size() < 3; ++it)
        if (it->change > 0.004) out.push_back(*it);
    return out;
}

std::vector<Change> falls(const std::vector<Change>& diff) {
    std::vector<Change> out;
    for (auto it = diff.begin(); it != diff.end() && out.size() < 3; ++it)
        if (it->change < -0.004) out.push_back(*it);
    return out;
}

// Rises are passed "+" as `sign`; falls pass an empty one because their amounts already carry a
// minus.
std::string listed(const std::vector<Change>& list, const std::string& sign) {
    std::string out;
    for (const Change& c : list)
        out += (out.empty() ? "" : ", ") + c.name + " (" + sign + amount_text(c.change) + ")";
    return out;
}

std::string change_text(double a, double b) {
    const auto p = _pct(a, b);
    return p ? fixed_text(*p, 1, true) + "%" : "—";
}

SmartRow figure_row(const std::string& label, double a, double b, bool count) {
    // Counts stay whole numbers, so they print without decimals.
    if (count)
        return {label, static_cast<long long>(a), static_cast<long long>(b),
                static_cast<long long>(a - b), change_text(a, b)};
    // The difference is taken between the rounded amounts so that the row adds up as shown: 10.014
    // and 5.006 appear as 10.01 and 5.01, and the difference as 5.00, not the 5.01 of the raw
    // values. The percentage uses the unrounded ones.
    return {label, money_cell(a), money_cell(b), money_cell(money(a) - money(b)),
            change_text(a, b)};
}

std::string compare_say(const Span& c, const Span& p, const PeriodMetrics& A,
                        const PeriodMetrics& B, const std::vector<Change>& ups,
                        const std::vector<Change>& downs) {
    std::string say = capitalized(c.name) + " satış " + amount_text(A.sales) + " ₼";
    // The verb tells the direction, so the percentage is written without a sign. When `_pct` gives
    // no value, the sentence says the earlier period had no sales.
    if (const auto pc = _pct(A.sales, B.sales))
        say += " — " + p.name + " ilə müqayisədə " + (*pc >= 0 ? "artıb" : "azalıb") + " " +
               fixed_text(std::fabs(*pc), 0) + "% (" + amount_text(B.sales) + " ₼).";
    else
        say += " (" + p.name + " satış olmayıb).";
    if (const auto pp = _pct(A.profit, B.profit))
        say += " Xeyir " + amount_text(A.profit) + " ₼ (" + fixed_text(*pp, 0, true) + "%).";
    if (!ups.empty())
        say += " Ən çox artım: «" + ups[0].name + "» (+" + amount_text(ups[0].change) + " ₼).";
    // The falls are sorted smallest first, so the first is the largest loss; its amount brings its
    // own minus.
    if (!downs.empty())
        say += " Ən çox geriləyən: «" + downs[0].name + "» (" + amount_text(downs[0].change) +
               " ₼).";
    return say;
}

}  // namespace

SmartResult rep_compare(DataStore& st, const std::string& q) {
    const Day t = local_today();
    const Span c = current_period(q, t);
    const Span p = prev_period(c);
    const PeriodMetrics A = _metrics(st, c.s, c.e), B = _metrics(st, p.s, p.e);
    SmartResult r;
    r.title = "Müqayisə: " + c.name + " ↔ " + p.name;
    r.cols = {"Göstərici", capitalized(c.name), capitalized(p.name), "Fərq", "Dəyişmə"};
    r.rows = {figure_row("Satış ₼", A.sales, B.sales, false),
              figure_row("Xeyir ₼", A.profit, B.profit, false),
              figure_row("Natsenka %", A.markup, B.markup, false),
              figure_row("Çek sayı", A.checks, B.checks, true),
              figure_row("Qaytarma ₼", A.refunds, B.refunds, false)};
    // The current period goes first: the order of the two arguments sets the sign of the
    // differences.
    const std::vector<Change> diff =
        changes(revenue_by_product(st, c.s, c.e), revenue_by_product(st, p.s, p.e));
    const std::vector<Change> ups = rises(diff), downs = falls(diff);
    if (!ups.empty()) r.note = "Artan: " + listed(ups, "+");
    if (!downs.empty()) r.note += "  ·  Azalan: " + listed(downs, "");
    r.say = compare_say(c, p, A, B, ups, downs);
    return r;
}

}  // namespace varokan::analytics
