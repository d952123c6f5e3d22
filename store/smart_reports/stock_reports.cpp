// Goods below their minimum, unsold goods and medicine batches near their expiry.
#include "store/smart_reports/stock_reports.h"

#include "store/data_store.h"
#include "store/text_fold.h"
#include "store/text_spaces.h"

namespace varokan::smart {
namespace {

// Relies on the column order both queries of rep_low_stock share: name, stock, min_stock, unit,
// price. Changing that SELECT list means changing these indexes and the headings in res.cols with
// it.
SmartRow stock_row(const SmartRow& r) {
    return {r[0], _r(r[1], 3), _r(r[2], 3), r[3], _r(r[4], 2)};
}

// Compares against the ASCII range directly, so the bytes of a multi-byte UTF-8 letter such as "ü"
// do not match and need no cast, as std::isdigit would for a negative char.
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The days of the expiry window: the first number in the lower-cased question that stands,
// after optional blanks, before "ay" (30 days each), "gun" or "gün"; else 90. A number is its
// whole run of digits, so "120 gün" is 120 days, not 20; runs longer than four digits are
// passed over.
long expiry_window(const std::string& q) {
    const std::string lower = pylower(q);
    // The loop header has no increment because the body moves `at` itself: by one byte on a
    // non-digit, past the whole run on a number.
    for (size_t at = 0; at < lower.size();) {
        if (!is_ascii_digit(lower[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < lower.size() && is_ascii_digit(lower[end])) ++end;
        const std::string digits = lower.substr(at, end - at);
        // Moved on before the tests below, so a number that turns out unsuitable is skipped as a
        // whole. In "5 mal 10 gün" the 5 is followed by "mal", the scan goes on, and 10 is
        // returned.
        at = end;
        // The limit also keeps std::stol in range: the largest value is 9999, or 299970 days as
        // months.
        if (digits.size() > 4) continue;
        while (end < lower.size()) {
            // `next` is a trial position: `end` takes it over when the character just read was a
            // blank, so `end` stops at the first letter of the unit.
            size_t next = end;
            if (!is_py_space(next_code_point(lower, next))) break;
            end = next;
        }
        const std::string_view rest = std::string_view(lower).substr(end);
        const long n = std::stol(digits);
        // A prefix test, so a word with a suffix matches too: "3 aylıq" gives 90, as "3 ay" does.
        if (rest.starts_with("ay")) return n * 30;
        if (rest.starts_with("gun") || rest.starts_with("gün")) return n;
    }
    return 90;
}

// "YYYY-MM-DD" as "DD.MM.YYYY".
std::string dotted_day(const std::string& iso) {
    // "2025-03-07" gives "07.03.2025", and text after the tenth character is ignored. substr
    // throws on a text shorter than 8 characters, so rep_expiry calls this after iso_day has
    // accepted the date.
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

}  // namespace

// The sort key is stock minus minimum, the most negative first: 2 left of 10 (-8) comes before 4
// left of 5 (-1).
SmartResult rep_low_stock(DataStore& st, const std::string& /*q*/) {
    const std::string columns = "SELECT name, stock, min_stock, unit, price FROM products ";
    auto rows = _q(st, columns +
                           "WHERE archived = 0 AND min_stock > 0 AND stock < min_stock "
                           "ORDER BY stock - min_stock, name");
    SmartResult res;
    if (rows.empty()) {
        rows = _q(st, columns + "WHERE archived = 0 AND stock <= 0 ORDER BY name LIMIT 300");
        res.note =
            "Minimum qalıq yazılan mallarda çatışmazlıq yoxdur — qalığı 0 olan mallar "
            "göstərilir.";
    }
    for (const SmartRow& r : rows) res.rows.push_back(stock_row(r));
    res.title = "Az qalan mallar";
    res.cols = {"Mal", "Qalıq", "Minimum", "Vahid", "Qiymət ₼"};
    return res;
}

SmartResult rep_dead(DataStore& st, const std::string& q) {
    SmartPeriod period = parse_period(q, "30");
    // Both end days count, so today and the 89 days before it make 90. The name is replaced as
    // well, because the title prints it.
    if (period.name == "bu ay") period = {add_days(local_today(), -89), period.last, "son 3 ay"};
    // "0000" sorts before the text of a present-day date, so for a period without a first day one
    // completed sale at whatever time is enough to leave a product out.
    const std::string cut = period.first ? iso_text(*period.first) : "0000";
    SmartResult res;
    // NOT EXISTS keeps products that have no sale lines, which an inner join to the sales would
    // drop. The period's last day is not bound: sales count from the cut onwards.
    for (const SmartRow& r :
         _q(st,
            "SELECT p.name, p.stock, p.cost, p.stock * p.cost AS value FROM products p "
            "WHERE p.archived = 0 AND p.stock > 0 AND NOT EXISTS (SELECT 1 FROM sale_items i "
            "JOIN sales s ON s.id = i.sale_id WHERE i.product_id = p.id "
            "AND s.status = 'completed' AND s.created_at >= ?) "
            "ORDER BY value DESC, p.name LIMIT 500",
            {cut}))
        res.rows.push_back({r[0], _r(r[1], 3), _r(r[2], 4), _r(r[3], 2)});
    res.title = "Satılmayan mallar (" + period.name + ")";
    res.cols = {"Mal", "Qalıq", "Maya ₼", "Qalıq dəyəri ₼"};
    // Column 3 is the stock value. The sum is taken from the rows listed, so it agrees with the
    // table and covers at most the 500 rows of the LIMIT.
    res.note =
        "Bu malların anbarda dayanan dəyəri: " + note_amount(column_sum(res.rows, 3)) + " ₼";
    return res;
}

std::optional<SmartResult> rep_expiry(DataStore& st, const std::string& q) {
    // The probe stands apart from the report's own query: a failure here means no report, while an
    // error in the query below passes to the caller.
    try {
        _q(st, "SELECT 1 FROM ap_batches LIMIT 1");
    } catch (const std::exception&) {
        return std::nullopt;  // no batch table in this edition's database
    }
    const long window = expiry_window(q);
    const Day today = local_today();
    SmartResult res;
    // Expiry dates are compared and sorted as text, which matches date order for "YYYY-MM-DD".
    // There is no lower bound, so expired batches come first.
    for (const SmartRow& r :
         _q(st,
            "SELECT p.name, b.series, b.expiry, b.qty FROM ap_batches b "
            "JOIN products p ON p.id = b.product_id "
            "WHERE b.qty > 0 AND COALESCE(b.expiry, '') <> '' AND b.expiry <= ? "
            "ORDER BY b.expiry, p.name",
            {iso_text(add_days(today, window))})) {
        const std::string expiry = text_of(r[2]);
        const std::optional<Day> day = iso_day(expiry.substr(0, 10));
        if (!day) continue;  // an unreadable date drops out
        // On the expiry day itself this is 0 and the row reads "0 gün"; from the next day it is
        // negative and the batch shows as expired.
        const long left = day_number(*day) - day_number(today);
        res.rows.push_back({r[0], r[1], dotted_day(expiry), _r(r[3], 3),
                            left < 0 ? std::string("vaxtı keçib") : std::to_string(left) + " gün"});
    }
    res.title = "Son tarixi " + std::to_string(window) + " gün ərzində bitən dərmanlar";
    res.cols = {"Dərman", "Seriya", "Son tarix", "Qalıq (qutu)", "Qalıb"};
    return res;
}

}  // namespace varokan::smart
