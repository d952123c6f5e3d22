// Coupons and birthdays: the coupon book, and the birthday greetings sent, a map customer
// id → date in meta `bday_sent` read whole, changed in memory and written back whole.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

#include "store/birthday_marks.h"
#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/coupon_book.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/meta_table.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/reading_order.h"
#include "store/sender_marks.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

const char* const COUPONS_KEY = "bday_coupons";
const char* const GREETINGS_KEY = "bday_sent";
const char* const BIRTHDAY_FORMAT =
    "Ad gününü gün.ay və ya gün.ay.il şəklində yazın (məs. 15.03 və ya 15.03.1990)";
// A coupon whose last day is further back than this is dropped when a new one is made.
constexpr long COUPON_KEEP_DAYS = 60;
constexpr int CODE_DIGITS = 6;
// Validity of a coupon in days: a century either way keeps the dates in range.
constexpr double MAX_COUPON_DAYS = 36500;
// The year in which every day.month exists.
constexpr int LEAP_YEAR = 2000;

// A JSON map kept in meta: a missing, empty or unreadable value, or one that is not a map,
// reads as the empty map.
Record stored_map(const Record& meta_value) { return birthday_marks::map_of(meta_value); }

// A whole number written with ASCII digits only, or nullopt. Huge values saturate, which
// no calendar check lets through.
std::optional<long> whole_number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = std::min(n * 10 + (c - '0'), 1000000000L);
    }
    return n;
}

std::string two_digits(long n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld", n);
    return buf;
}

std::string date_of_days(long days) { return iso_text(day_of_number(days)); }

// Days since 1970-01-01 of a "YYYY-MM-DD" text (a longer text is read by its first ten
// characters), or nullopt when it holds no such date.
std::optional<long> days_of_date(const std::string& text) {
    const std::optional<Day> day = iso_day_prefix(text);
    if (!day) return std::nullopt;
    return day_number(*day);
}

long today_days() { return day_number(local_today()); }

int year_of_days(long days) { return static_cast<int>(day_of_number(days).year()); }

// A new code: the prefix and random digits, drawn again while the map holds it.
std::string fresh_code(const std::string& prefix, const Record& map) {
    for (;;) {
        const std::string code = prefix + random_digits(CODE_DIGITS);
        if (!map.contains(code)) return code;
    }
}

// The discount percent of a new coupon: a number from 0 to 100.
double coupon_percent(const Record& pct) {
    const double p = number_of(pct, NAN);
    if (!std::isfinite(p)) throw ValidationError("Faiz rəqəmlə yazılmalıdır");
    if (p < 0 || p > 100) throw ValidationError("Faiz 0 ilə 100 arasında olmalıdır");
    return p;
}

// Validity of a new coupon in whole days, the fraction dropped.
long coupon_days(const Record& days) {
    const double n = number_of(days, NAN);
    if (!std::isfinite(n) || std::fabs(n) > MAX_COUPON_DAYS)
        throw ValidationError("Kuponun gün sayı səhvdir");
    return static_cast<long>(std::trunc(n));
}

// The coupons whose last day is on or after `cutoff` (records without one are dropped).
Record kept_coupons(const Record& map, const std::string& cutoff) {
    Record kept = Record::object();
    for (const auto& [code, coupon] : map.items())
        if (text_of(member(coupon, "until")) >= cutoff) kept[code] = coupon;
    return kept;
}

// The refusal for a stored birthday that is in none of the stored forms.
std::string bad_birthday(const std::string& bday, const Record& customer) {
    return "Müştərinin ad günü səhv saxlanıb: " + text_of(member(customer, "name")) + " (" + bday +
           ")";
}

// Month and day of a stored birthday: its last five characters "MM-DD".
std::pair<int, int> birthday_month_day(const std::string& bday, const Record& customer) {
    const std::string tail = bday.size() >= 5 ? bday.substr(bday.size() - 5) : "";
    const auto m = whole_number(tail.substr(0, 2));
    const auto d = whole_number(tail.size() == 5 ? tail.substr(3, 2) : "");
    if (!m || !d) throw ValidationError(bad_birthday(bday, customer));
    return {int(*m), int(*d)};
}

// The birthday in year `y`; a day that year lacks (29 February) falls on 28 February.
long birthday_in_year(int y, int m, int d) {
    return valid_date(y, m, d) ? days_from_civil(y, m, d) : days_from_civil(y, 2, 28);
}

// The age reached on the day `next_days`, or null when the stored birthday has no year.
Record age_on(const std::string& bday, long next_days, const Record& customer) {
    if (char_count(bday) != 10) return nullptr;
    const auto born = whole_number(bday.substr(0, 4));
    if (!born) throw ValidationError(bad_birthday(bday, customer));
    return year_of_days(next_days) - *born;
}

// The year of a typed birthday: 0 for none, two digits widened, else 1900 to this year.
long birthday_year(const Texts& pieces) {
    if (pieces.size() < 3) return 0;
    const auto typed = whole_number(pieces[2]);
    if (!typed) throw ValidationError(BIRTHDAY_FORMAT);
    long year = *typed;
    if (year >= 1 && year <= 99) year += year > 30 ? 1900 : 2000;
    if (year != 0 && (year < 1900 || year > year_of_days(today_days())))
        throw ValidationError(BIRTHDAY_FORMAT);
    return year;
}

Texts date_pieces(const std::string& cleaned) {
    Texts pieces;
    size_t start = 0;
    while (start <= cleaned.size()) {
        const size_t dot = std::min(cleaned.find('.', start), cleaned.size());
        if (dot > start) pieces.push_back(cleaned.substr(start, dot - start));
        start = dot + 1;
    }
    return pieces;
}

}  // namespace

// ---- coupons ----

Record CouponBook::all() const { return stored_map(read_meta(db_, COUPONS_KEY, "")); }

void CouponBook::save(const Record& map) { write_meta(db_, COUPONS_KEY, json_line(map)); }

Record CouponBook::create(const std::string& prefix, const Record& cid, const Record& name,
                          const Record& pct, const Record& days, const Record& kind) {
    const long today = today_days();
    const double percent = coupon_percent(pct);
    const std::string until = date_of_days(today + coupon_days(days));
    Record map = kept_coupons(all(), date_of_days(today - COUPON_KEEP_DAYS));
    const std::string code = fresh_code(prefix, map);
    map[code] = {{"cid", cid},
                 {"name", name},
                 {"pct", percent},
                 {"kind", kind},
                 {"created", date_of_days(today)},
                 {"until", until},
                 {"used", ""}};
    save(map);
    return Record::array({code, until});
}

Record CouponBook::find(const Record& code) const {
    const Record map = all();
    const std::string key = upper_ascii(trim(text_of(code)));
    if (!map.contains(key)) return Record::array({nullptr, "Belə kupon yoxdur"});
    const Record& coupon = map[key];
    if (!text_of(member(coupon, "used")).empty())
        return Record::array({nullptr, "Bu kupon artıq istifadə olunub"});
    const std::string until = text_of(member(coupon, "until"));
    if (iso_date(now()) > until)
        return Record::array({nullptr, "Kuponun müddəti " + until + " tarixində bitib"});
    return Record::array({coupon, ""});
}

void CouponBook::use(const Record& code, const Record& sale_id) {
    Record map = all();
    const std::string key = text_of(code);
    if (!map.contains(key) || !map[key].is_object()) return;
    // A coupon closes once: a second use (another till that checked the same code, or a
    // replayed checkout) keeps the sale that used it first.
    if (!text_of(member(map[key], "used")).empty()) return;
    map[key]["used"] = text_of(sale_id);
    save(map);
}

Record DataStore::create_bday_coupon(const Record& cid, const Record& name, const Record& pct,
                                     const Record& days, const Record& kind) {
    return CouponBook(conn()).create("AD", cid, name, pct, days, kind);
}

Record DataStore::find_coupon(const Record& code) { return CouponBook(conn()).find(code); }

Record DataStore::use_coupon(const Record& code, const Record& sale_id) {
    CouponBook(conn()).use(code, sale_id);
    return nullptr;
}

// ---- birthdays ----

Record DataStore::parse_birthday(const Record& text) {
    std::string cleaned = trim(text_of(text));
    std::replace(cleaned.begin(), cleaned.end(), '/', '.');
    std::replace(cleaned.begin(), cleaned.end(), '-', '.');
    std::erase(cleaned, ' ');
    if (cleaned.empty()) return "";
    const Texts pieces = date_pieces(cleaned);
    if (pieces.size() < 2) throw ValidationError(BIRTHDAY_FORMAT);
    const auto day = whole_number(pieces[0]);
    const auto month = whole_number(pieces[1]);
    if (!day || !month || !valid_date(LEAP_YEAR, int(*month), int(*day)))
        throw ValidationError(BIRTHDAY_FORMAT);
    const long year = birthday_year(pieces);
    const std::string month_day = two_digits(*month) + "-" + two_digits(*day);
    return year ? std::to_string(year) + "-" + month_day : month_day;
}

Record DataStore::birthday_text(const Record& bday) {
    const std::string stored = text_of(bday);
    const size_t dash = stored.rfind('-');
    // Only the stored forms "MM-DD" and "YYYY-MM-DD" have a day after the last dash.
    if (dash == std::string::npos || dash < 2 || stored.size() < 5) return stored;
    std::string out = stored.substr(stored.size() - 2) + "." + stored.substr(dash - 2, 2);
    if (stored.size() == 10) out += "." + stored.substr(0, 4);
    return out;
}

Record DataStore::birthdays_between(const Record& days_ahead) {
    const long today = today_days();
    const double ahead = number_of(days_ahead, 0.0);
    const int year = year_of_days(today);
    // Every stored birthday is read (one that is no date fails the list), but only the
    // customers whose birthday falls in the span are read whole.
    std::vector<std::pair<int64_t, long>> hits;  // rowid, day of the coming birthday
    for (const Record& c : conn().query("SELECT rowid AS r, name, birthday FROM customers WHERE active = 1 AND "
                                        "COALESCE(birthday, '') <> '' ORDER BY rowid")) {
        const auto [m, d] = birthday_month_day(text_of(c["birthday"]), c);
        long next = birthday_in_year(year, m, d);
        if (next < today) next = birthday_in_year(year + 1, m, d);
        if (next - today <= ahead) hits.emplace_back(c["r"].get<int64_t>(), next);
    }
    Records rows;
    constexpr size_t CHUNK = 500;
    for (size_t start = 0; start < hits.size(); start += CHUNK) {
        const size_t end = std::min(hits.size(), start + CHUNK);
        std::string marks;
        Params ids;
        std::unordered_map<int64_t, long> next_of;
        for (size_t i = start; i < end; ++i) {
            marks += i == start ? "?" : ",?";
            ids.push_back(hits[i].first);
            next_of[hits[i].first] = hits[i].second;
        }
        for (Record& customer :
             conn().query("SELECT rowid AS _rowid, * FROM customers WHERE rowid IN (" + marks + ") ORDER BY rowid", ids)) {
            const long next = next_of.at(customer["_rowid"].get<int64_t>());
            customer.erase("_rowid");
            customer["next"] = date_of_days(next);
            customer["in_days"] = next - today;
            customer["age"] = age_on(text_of(customer["birthday"]), next, customer);
            rows.push_back(std::move(customer));
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        const long da = a["in_days"].get<long>(), db = b["in_days"].get<long>();
        if (da != db) return da < db;
        return reading_less(text_of(a["name"]), text_of(b["name"]));
    });
    return Record(rows);
}

Record DataStore::birthdays_today() {
    const long today = today_days();
    int y = 0, m = 0, d = 0;
    civil_from_days(today, y, m, d);
    const std::string month_day = two_digits(m) + "-" + two_digits(d);
    // In a year without 29 February its birthdays are kept on the 28th.
    const std::string also = (m == 2 && d == 28 && !valid_date(y, 2, 29)) ? "02-29" : month_day;
    return Record(
        conn().query("SELECT * FROM customers WHERE active = 1 AND COALESCE(birthday, '') <> '' "
                     "AND substr(birthday, -5) IN (?, ?) ORDER BY rowid",
                     {month_day, also}));
}

Record DataStore::_bday_sent() { return stored_map(get_meta(GREETINGS_KEY, "")); }

Record DataStore::bday_mark_sent(const Record& cid) {
    // Read and written in one transaction, so that two tills greeting at once keep both marks.
    conn().transaction([&] {
        Record map = _bday_sent();
        map[text_of(cid)] = iso_date(now());
        write_meta(conn(), GREETINGS_KEY, json_line(map));
        record_sender(conn(), GREETINGS_KEY, text_of(cid), actor_username());
    });
    return nullptr;
}

Record DataStore::bday_sent_on(const Record& cid, const Record& birthday_date) {
    const std::string birthday = text_of(birthday_date);
    if (!days_of_date(birthday)) throw ValidationError("Tarix YYYY-MM-DD şəklində olmalıdır");
    return birthday_marks::greeting_for(_bday_sent(), text_of(cid), birthday);
}

Record DataStore::bday_coupon_of(const Record& cid, const Record& since) {
    return birthday_marks::newest_coupon(CouponBook(conn()).all(), text_of(cid), text_of(since).substr(0, 10));
}

Record DataStore::bday_stats(const Record& month_start) {
    const std::string from = text_of(month_start).substr(0, 10);
    int64_t sent = 0, used = 0;
    const Record greetings = _bday_sent();
    for (const auto& [cid, date] : greetings.items())
        if (text_of(date) >= from) ++sent;
    double sales = 0;
    const Record coupons = CouponBook(conn()).all();
    for (const auto& [code, coupon] : coupons.items()) {
        const std::string sale_id = text_of(member(coupon, "used"));
        if (sale_id.empty() || text_of(member(coupon, "created")) < from) continue;
        ++used;
        if (sale_id == "hediyye") continue;
        sales += number_of(conn().scalar("SELECT total FROM sales WHERE id = ?", {sale_id}));
    }
    return {{"sent", sent}, {"used", used}, {"sales", money(sales)}};
}

}  // namespace varokan
