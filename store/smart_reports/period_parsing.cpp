// The period a question names, read on its search key so that "gün" and "gun", Latin and
// Cyrillic writing meet.
#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "store/smart_reports/smart_helpers.h"
#include "store/text_fold.h"
#include "store/text_spaces.h"

namespace varokan::smart {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

int year_of(Day d) { return static_cast<int>(d.year()); }
unsigned month_of(Day d) { return static_cast<unsigned>(d.month()); }
Day civil(int y, unsigned m, unsigned d) { return Day{year{y}, month{m}, day{d}}; }

SmartPeriod period_of(Day first, Day last, std::string name) {
    return {first, last, std::move(name)};
}

// The units of "son N ...": the word, its days, the word the name carries. "ayı" is the
// month in its case forms ("son 3 ayın", "son 3 ayı"), whose key "ai"/"ain" has lost the "y"
// of "ay".
struct LastUnit {
    const char* word;
    int days;
    const char* name;
};
constexpr std::array<LastUnit, 5> LAST_UNITS = {{{"gün", 1, "gün"},
                                                 {"həftə", 7, "həftə"},
                                                 {"ay", 30, "ay"},
                                                 {"ayı", 30, "ay"},
                                                 {"il", 365, "il"}}};

// "son", blanks, one to three digits, optional blanks, a unit's key: the first place in `qk`
// where it stands, as the period of the last N units up to today.
std::optional<SmartPeriod> last_n(const std::string& qk, Day today) {
    for (size_t at = qk.find("son"); at != std::string::npos; at = qk.find("son", at + 1)) {
        size_t i = at + 3, after_blanks = i;
        while (after_blanks < qk.size()) {
            size_t next = after_blanks;
            if (!is_py_space(next_code_point(qk, next))) break;
            after_blanks = next;
        }
        if (after_blanks == i) continue;
        i = after_blanks;
        long n = 0;
        int digits = 0;
        while (i < qk.size() && digits < 3) {
            size_t next = i;
            const char32_t c = next_code_point(qk, next);
            if (!u_isdigit(static_cast<UChar32>(c))) break;
            n = n * 10 + u_charDigitValue(static_cast<UChar32>(c));
            ++digits;
            i = next;
        }
        if (digits == 0) continue;
        while (i < qk.size()) {
            size_t next = i;
            if (!is_py_space(next_code_point(qk, next))) break;
            i = next;
        }
        for (const LastUnit& u : LAST_UNITS) {
            const std::string key = K(u.word);
            if (qk.compare(i, key.size(), key) != 0) continue;
            const long days = n * u.days;
            return period_of(add_days(today, -(days - 1)), today,
                             "son " + std::to_string(n) + " " + u.name);
        }
    }
    return std::nullopt;
}

struct MonthWord {
    const char* word;
    unsigned number;
};
// Looked through in this order: the Latin names win over the Cyrillic stems of the same key.
constexpr std::array<MonthWord, 25> MONTHS = {{
    {"yanvar", 1},  {"fevral", 2},  {"mart", 3},    {"aprel", 4},    {"may", 5},
    {"iyun", 6},    {"iyul", 7},    {"avqust", 8},  {"sentyabr", 9}, {"oktyabr", 10},
    {"noyabr", 11}, {"dekabr", 12}, {"январ", 1},   {"феврал", 2},   {"март", 3},
    {"апрел", 4},   {"мая", 5},     {"май", 5},     {"июн", 6},      {"июл", 7},
    {"август", 8},  {"сентябр", 9}, {"октябр", 10}, {"ноябр", 11},   {"декабр", 12},
}};
constexpr std::array<const char*, 4> MAY_FORMS = {"may", "mayda", "mayin", "maydan"};

Texts tokens_of(const std::string& qk) {
    Texts out;
    std::string token;
    for (size_t i = 0; i < qk.size();) {
        const size_t start = i;
        if (is_py_space(next_code_point(qk, i))) {
            if (!token.empty()) out.push_back(std::move(token));
            token.clear();
        } else {
            token.append(qk, start, i - start);
        }
    }
    if (!token.empty()) out.push_back(std::move(token));
    return out;
}

bool is_may(const Texts& tokens, const std::string& qk) {
    if (qk.find("may ay") != std::string::npos) return true;
    for (const char* form : MAY_FORMS) {
        const std::string key = K(form);
        for (const std::string& t : tokens)
            if (t == key) return true;
    }
    return false;
}

bool found(const MonthWord& m, const Texts& tokens, const std::string& qk) {
    if (m.number == 5) return is_may(tokens, qk);
    const std::string key = K(m.word);
    for (const std::string& t : tokens)
        if (t.compare(0, key.size(), key) == 0) return true;
    return false;
}

// A Latin month word with its first letter in upper case; a Cyrillic stem as it is.
std::string month_name(const MonthWord& m) {
    const std::string word = m.word;
    for (unsigned char c : word)
        if (c >= 0x80) return word;
    return pyupper(word.substr(0, 1)) + word.substr(1);
}

// The latest month of that name that has begun, up to today.
std::optional<SmartPeriod> named_month(const std::string& qk, Day today) {
    const Texts tokens = tokens_of(qk);
    for (const MonthWord& m : MONTHS) {
        if (!found(m, tokens, qk)) continue;
        const int y = m.number <= month_of(today) ? year_of(today) : year_of(today) - 1;
        const Day first = civil(y, m.number, 1);
        const Day last = std::min(month_end(first), today);
        return period_of(first, last, month_name(m) + " " + std::to_string(y));
    }
    return std::nullopt;
}

}  // namespace

SmartPeriod parse_period(const std::string& q, const std::string& default_kind) {
    const std::string qk = " " + K(q) + " ";
    const Day today = local_today();
    if (auto p = last_n(qk, today)) return *p;
    if (_has(qk, {"bu gün", "bugün", "сегодня"})) return period_of(today, today, "bu gün");
    if (_has(qk, {"dünən", "вчера"})) {
        const Day y = add_days(today, -1);
        return period_of(y, y, "dünən");
    }
    if (_has(qk, {"keçən həftə", "ötən həftə", "прошлой неделе", "прошлая неделя"})) {
        const Day monday = add_days(week_start(today), -7);
        return period_of(monday, add_days(monday, 6), "keçən həftə");
    }
    if (_has(qk, {"bu həftə", "этой неделе", "эта неделя"}))
        return period_of(week_start(today), today, "bu həftə");
    // The month words also in their case forms: "keçən ayın" and "keçən ayı" key to
    // "kecen ain" and "kecen ai", without the "ay" of "keçən ay".
    if (_has(qk, {"keçən ay", "ötən ay", "keçən ayı", "ötən ayı", "прошлом месяце",
                  "прошлый месяц"})) {
        const Day first = prev_month(month_start(today));
        return period_of(first, month_end(first), "keçən ay");
    }
    const int y = year_of(today);
    if (_has(qk, {"keçən il", "ötən il", "прошлом году", "прошлый год"}))
        return period_of(civil(y - 1, 1, 1), civil(y - 1, 12, 31), "keçən il");
    if (_has(qk, {"bu il", "этом году", "этот год", "il ərzində"}))
        return period_of(civil(y, 1, 1), today, "bu il");
    if (auto p = named_month(qk, today)) return *p;
    if (_has(qk, {"bu ay", "bu ayı", "этом месяце", "этот месяц"}))
        return period_of(month_start(today), today, "bu ay");
    if (_has(qk, {"ümumi", "bütün", "hamısı", "indiyə qədər", "indiyədək", "başdan", "всего",
                  "за все время", "hər vaxt"}) ||
        default_kind == "all")
        return {std::nullopt, std::nullopt, "bütün vaxt"};
    if (default_kind == "30") return period_of(add_days(today, -29), today, "son 30 gün");
    return period_of(month_start(today), today, "bu ay");
}

}  // namespace varokan::smart
