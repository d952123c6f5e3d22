/*
 * Turns the records of goods movement into what a screen shows: the period asked for, the columns,
 * the table rows, the summary cards and the hint below them. The same functions serve two tables,
 * one row per supplier or one per product, chosen by `goods`. movement_columns and movement_row
 * must agree in order, since values are matched to columns by position. is_slow is shared by the
 * row tag and the hint, so both speak of the same rows. Nothing here keeps state between calls
 * beyond the constant column lists.
 */
#include "app/screens/supplier_docs/movement_rows.h"

#include <cmath>
#include <set>

#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/supplier_movement.h"
#include "store/text_fold.h"

namespace varokan::app {
namespace {

// The start of an open-ended period: used for "Hamısı" and for a custom range with no first day.
const Day EARLIEST{std::chrono::year(2000), std::chrono::month(1), std::chrono::day(1)};

// Null, an empty text and zero all count as blank, so the money and quantity cells show a dash for
// a zero as well as for a missing value.
bool blank(const Record& v) { return v.is_null() || (v.is_string() && text_of(v).empty()) || number_of(v) == 0; }
std::string m(const Record& v) { return blank(v) ? "—" : fmt_money(v); }
std::string q(const Record& v) { return blank(v) ? "—" : fmt_qty(v); }
// Unlike the other cells, zero stays visible as "0%"; only null gives a dash. Halves round to the
// even number in the default rounding mode: 12.5 gives "12%", 13.5 gives "14%".
std::string pct(const Record& v) {
    if (v.is_null()) return "—";
    return std::to_string(static_cast<long long>(std::nearbyint(number_of(v)))) + "%";
}

// A null rate is not slow, and neither is a row with nothing left in stock. The test uses the
// unrounded rate, so 29.6 is slow although its cell reads "30%".
bool is_slow(const Record& r) {
    const Record& st = member(r, "sell_through");
    return !st.is_null() && number_of(st) < 30 && number_of(member(r, "stock")) > 0;
}

std::string dotted(const std::string& stamp) { return dmy_text(stamp, ""); }

double total_of(const Records& rows, const char* field) {
    double t = 0;
    for (const Record& r : rows) t += number_of(member(r, field));
    return money(t);
}

}  // namespace

// The end is exclusive: it is the start of the day after the last one, so that the last day counts
// in full. In a custom range a blank first day means EARLIEST and a blank last day means today.
MovementRange movement_range(Day today, const std::string& preset, bool custom, const std::string& d1,
                             const std::string& d2) {
    const Day tomorrow = add_days(today, 1);
    if (custom) {
        const std::string a = trim(d1), b = trim(d2);
        const std::optional<Day> first = a.empty() ? std::optional<Day>(EARLIEST) : parse_day(a);
        const std::optional<Day> last = b.empty() ? std::optional<Day>(today) : parse_day(b);
        if (first && last) return {day_start_iso(*first), day_start_iso(add_days(*last, 1)), false};
        // A date that cannot be read falls back to the current month, with bad_date telling the
        // caller so. The call passes custom as false, so it cannot come back to this branch.
        MovementRange fallback = movement_range(today, "Bu ay", false, "", "");
        fallback.bad_date = true;
        return fallback;
    }
    // Any preset besides the three named ones must begin with a number of days, as std::stoi
    // throws otherwise. The count includes today: on the 10th, a preset starting with "7 " begins
    // at 11 - 7, the 4th, and covers the 4th to the 10th.
    Day start = month_start(today);
    if (preset == "Bu il") start = Day{today.year(), std::chrono::month(1), std::chrono::day(1)};
    else if (preset == "Hamısı") start = EARLIEST;
    else if (preset != "Bu ay") start = add_days(tomorrow, -std::stoi(preset.substr(0, preset.find(' '))));
    return {day_start_iso(start), day_start_iso(tomorrow), false};
}

// The order here is the order of the values in movement_row, so a column added, moved or removed
// must change in both places. The ids are also what the hidden list names: after a rename, an old
// entry no longer hides its column.
const ColumnDefs& movement_columns(bool goods) {
    static const ColumnDefs suppliers{{"n", "Firma", 200, "w", true},           {"k", "Mal", 50, "e", false},
                                      {"in", "Alınıb ₼", 100, "e", false},       {"sq", "Satılıb (say)", 95, "e", false},
                                      {"ss", "Satılıb ₼", 100, "e", false},      {"pr", "Mənfəət", 90, "e", false},
                                      {"st", "Satılma", 70, "e", false},         {"ret", "Qaytarılıb ₼", 100, "e", false},
                                      {"rq", "Qalıq (say)", 95, "e", false},     {"rc", "Qalıq (maya)", 105, "e", false},
                                      {"d", "Borc", 100, "e", false}};
    static const ColumnDefs items{{"n", "Mal", 230, "w", true},          {"iq", "Alınıb", 80, "e", false},
                                  {"in", "Alınıb ₼", 95, "e", false},    {"sq", "Satılıb", 80, "e", false},
                                  {"ss", "Satılıb ₼", 95, "e", false},   {"pr", "Mənfəət", 85, "e", false},
                                  {"st", "Satılma", 70, "e", false},     {"rt", "Qaytarılıb", 80, "e", false},
                                  {"rq", "Qalıq", 80, "e", false},       {"rc", "Qalıq (maya)", 100, "e", false},
                                  {"li", "Son alış", 90, "center", false}};
    return goods ? items : suppliers;
}

// Each table has its own key because ids such as "in" and "sq" occur in both; with one key, hiding
// a column in one table would hide it in the other.
std::string movement_hidden_key(bool goods) { return goods ? "mv_hidden_items" : "mv_hidden_sup"; }

// `hidden` holds ids split by commas, and empty pieces are skipped: "k,,d" hides k and d. Ids the
// table does not have change nothing, and the name column stays even when listed. The result
// follows the table's order, not that of `hidden`.
Texts movement_shown(bool goods, const std::string& hidden) {
    std::set<std::string> off;
    for (size_t at = 0; at <= hidden.size();) {
        const size_t end = std::min(hidden.find(',', at), hidden.size());
        if (end > at) off.insert(hidden.substr(at, end - at));
        at = end + 1;
    }
    Texts shown;
    for (const ColumnDef& c : movement_columns(goods))
        if (c.id == "n" || !off.count(c.id)) shown.push_back(c.id);
    return shown;
}

// The row's id is its index as text, which leads back to the record in the list it came from.
// Values are filled for every column, hidden or not, to keep the positions right.
TableRow movement_row(const Record& r, size_t i, bool goods) {
    TableRow row{std::to_string(i), Record::array(), {}};
    Record& v = row.values;
    if (goods) {
        const Record& stock = member(r, "stock");
        std::string left = "—";
        // The unit joins only a real quantity, so an empty stock shows a bare dash.
        if (!blank(stock)) {
            left = q(stock);
            if (const std::string unit = text_of(member(r, "unit")); !unit.empty()) left += " " + unit;
        }
        v = Record::array({text_of(member(r, "name")), q(member(r, "in_qty")), m(member(r, "in_sum")),
                           q(member(r, "sold_qty")), m(member(r, "sold_sum")), m(member(r, "profit")),
                           pct(member(r, "sell_through")), q(member(r, "ret_qty")), left,
                           m(member(r, "stock_cost")), dotted(text_of(member(r, "last_in")))});
    } else {
        // The number of products goes in as a whole number, so zero stays 0 here instead of
        // turning into a dash.
        v = Record::array({text_of(member(r, "supplier")), static_cast<int64_t>(number_of(member(r, "n_items"))),
                           m(member(r, "in_sum")), q(member(r, "sold_qty")), m(member(r, "sold_sum")),
                           m(member(r, "profit")), pct(member(r, "sell_through")), m(member(r, "ret_sum")),
                           q(member(r, "stock")), m(member(r, "stock_cost")), m(member(r, "debt"))});
    }
    // A row gets at most one tag. Slow is tested first, so old stock that sells slowly keeps that
    // tag even when both sums are blank.
    if (is_slow(r))
        row.tags = {"slow"};
    else if (blank(member(r, "in_sum")) && blank(member(r, "sold_sum")))
        row.tags = {"none"};
    return row;
}

// A custom range is shown as typed, with "…" for a blank start and "bu gün" for a blank end,
// matching the defaults in movement_range.
std::string movement_period_label(const std::string& preset, bool custom, const std::string& d1,
                                  const std::string& d2) {
    if (custom) {
        const std::string a = trim(d1), b = trim(d2);
        return (a.empty() ? "…" : a) + " — " + (b.empty() ? "bu gün" : b);
    }
    return pylower(preset);
}

// Totals cover exactly the rows passed in. They go straight to fmt_money, past the dash that blank
// cells get. The stock card stands for the present, not for the period.
std::vector<MovementCard> movement_cards(const Records& rows, const std::string& period_label) {
    return {{"📥  Alınıb", Record::array({fmt_money(total_of(rows, "in_sum")), period_label}), COLOR_BLUE},
            {"↩  Firmaya qaytarılıb", Record::array({fmt_money(total_of(rows, "ret_sum")), "alış qiyməti ilə"}),
             COLOR_AMBER},
            {"🛒  Satılıb",
             Record::array({fmt_money(total_of(rows, "sold_sum")), fmt_qty(total_of(rows, "sold_qty")) + " ədəd / kq"}),
             COLOR_EMERALD},
            {"📈  Mənfəət", Record::array({fmt_money(total_of(rows, "profit")), "satış − maya"}), COLOR_TEAL},
            {"📦  Qalıq (indi)", Record::array({fmt_money(total_of(rows, "stock_cost")), "maya dəyəri ilə"}), ""}};
}

// The double-click advice belongs to the supplier table only, and the slow sentence appears only
// when at least one row is slow.
std::string movement_hint(const Records& rows, bool goods) {
    std::string hint = goods ? "" : "İki klik — firmanın malları.  ";
    hint += "Satılma = satılan / (alınan − qaytarılan).  ";
    size_t slow = 0;
    for (const Record& r : rows) slow += is_slow(r) ? 1 : 0;
    if (slow > 0)
        hint += "🟠 " + std::to_string(slow) +
                " sətir ləng satılır (30%-dən az) — qalığı firmaya qaytarmağı və ya aksiyanı düşünün.  ";
    return hint + "Satış və qalıq malın firmasına görə (Məhsullarda aid edilən, yoxdursa son alındığı firma).";
}

}  // namespace varokan::app
