/*
 * Turns customer records and the text of the filter fields into the finished words and numbers of
 * the win-back lists. Filter text becomes a day count or a bonus minimum, a customer record
 * becomes one table row, and the due functions walk the same kind of array to give positions in
 * it. Row values match the column definitions by position alone, so a column added, dropped or
 * moved in one has to change in the other. A list that is not an array counts as empty. No state
 * is kept besides the fixed period choices.
 */
#include "app/screens/messaging/winback_rows.h"

#include <algorithm>

#include "app/kits/form_keys.h"
#include "app/screens/messaging/winback_message.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app::winback {

namespace {

constexpr long DEFAULT_DAYS = 30;
constexpr long MOST_DAYS = 3650;
// The comparison is strict: a debt of 0.004 leaves its cell empty, one of 0.01 is shown.
constexpr double DEBT_SHOWN_ABOVE = 0.004;

// The cast drops the fraction without rounding, so 12.9 is written as 12.
std::string whole_text(const Record& v) { return std::to_string(static_cast<long long>(number_of(v))); }

// Keeps the first five characters of "DD.MM.YY". Callers rule out an empty text first, which would
// otherwise come out as the dash.
std::string day_month_of(const std::string& iso) { return dshort(iso).substr(0, 5); }

}  // namespace

// Built on the first call and then shared by reference. OWN_PERIOD is the one choice without a
// leading number, so period_days has to treat it apart.
const Texts& periods() {
    static const Texts all{"7 gün", "14 gün", "30 gün", "60 gün", "90 gün", OWN_PERIOD};
    return all;
}

// The whole text has to match, so a stored "45 gün" falls back too.
std::string start_period(const std::string& stored) {
    const Texts& all = periods();
    return std::find(all.begin(), all.end(), stored) != all.end() ? stored : "30 gün";
}

long period_days(const std::string& per, const std::string& own_text) {
    if (per == OWN_PERIOD) {
        if (trim(own_text).empty()) return DEFAULT_DAYS;
        const std::optional<long> own = whole_of_text(own_text);
        // Days out of range are pulled to the nearest limit, not refused: 0 becomes 1 and 5000
        // becomes 3650.
        return own ? std::clamp(*own, 1L, MOST_DAYS) : DEFAULT_DAYS;
    }
    // Reads up to the first space, so "14 gün" gives 14.
    return whole_of_text(per.substr(0, per.find(' '))).value_or(DEFAULT_DAYS);
}

double bonus_minimum(const std::string& text) {
    const std::optional<double> v = _num(text, 1.0);
    if (!v) return 1.0;
    // Rounding comes before the lower limit, and -5 ends as 0.
    return std::max(0.0, money(*v));
}

std::string dshort(const std::string& iso) {
    if (iso.empty()) return "—";
    if (iso.size() < 10) return iso;
    // In YYYY-MM-DD the day starts at 8, the month at 5 and the year's last two digits at 2; a
    // time after the date is ignored. The length check above keeps these positions inside the
    // text.
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(2, 2);
}

ColumnDefs lapsed_columns() {
    return {{"g", "", 34, "center", false},         {"n", "Müştəri", 190, "w", true},
            {"p", "Telefon", 120, "w", false},      {"l", "Son gəliş", 90, "w", false},
            {"d", "Gəlmir", 70, "e", false},        {"v", "Gəliş", 60, "e", false},
            {"s", "Xərcləyib", 100, "e", false},    {"f", "Ən çox alırdı", 170, "w", false},
            {"b", "Bonus", 80, "e", false},         {"debt", "Borc", 80, "e", false},
            {"m", "Mesaj", 130, "w", false}};
}

ColumnDefs bonus_columns() {
    return {{"n", "Müştəri", 220, "w", true},   {"p", "Telefon", 130, "w", false},
            {"b", "Bonus", 100, "e", false},    {"l", "Son gəliş", 100, "w", false},
            {"v", "Gəliş", 70, "e", false},     {"s", "Xərcləyib", 110, "e", false},
            {"m", "Mesaj", 150, "w", false}};
}

MsgState msg_state(const std::string& sent, bool came_back) {
    // Tested before came_back, so a purchase without an earlier message is not credited to one.
    if (sent.empty()) return {"—", ""};
    if (came_back) return {"✓ gəldi (" + day_month_of(sent) + ")", "back"};
    return {"göndərilib " + day_month_of(sent), ""};
}

TableRow lapsed_row(const Record& c, const MsgState& state) {
    const std::string group = field(c, "group");
    const double debt = number_of(member(c, "debt"), 0.0);
    TableRow row;
    row.iid = field(c, "id");
    // Any group other than "risk" gets the red mark. The eleven values follow the order of
    // lapsed_columns.
    row.values = Record::array({group == "risk" ? "🟡" : "🔴", field(c, "name"), field(c, "phone"),
                                dshort(field(c, "last")), whole_text(member(c, "days_since")) + " gün",
                                whole_text(member(c, "visits")), fmt_money(number_of(member(c, "spent"), 0.0)),
                                field(c, "fav"), fmt_money(number_of(member(c, "bonus"), 0.0)),
                                debt > DEBT_SHOWN_ABOVE ? fmt_money(debt) : "", state.text});
    // The row has one tag: "back" replaces the group, so a returned customer is no longer tagged
    // as at risk or lost.
    row.tags = {state.tag.empty() ? group : state.tag};
    return row;
}

TableRow bonus_row(const Record& c) {
    const std::string sent = field(c, "sent");
    TableRow row;
    row.iid = field(c, "id");
    // The seven values follow bonus_columns. The last cell tells only whether a reminder went out,
    // not whether the customer came after it.
    row.values = Record::array({field(c, "name"), field(c, "phone"), fmt_money(number_of(member(c, "bonus"), 0.0)),
                                dshort(field(c, "last")), whole_text(member(c, "visits")),
                                fmt_money(number_of(member(c, "spent"), 0.0)),
                                sent.empty() ? "—" : "göndərilib " + day_month_of(sent)});
    return row;
}

// The bounds come from d alone: 30 gives "son 30", "30–60" and "60+". The counts are taken from
// the store as they are.
std::string lapsed_stats(long d, const Record& res) {
    const std::string dd = std::to_string(d), twice = std::to_string(2 * d);
    return "🟢 Sadiq (son " + dd + " gündə gəlib): " + whole_text(member(res, "loyal")) + "     🟡 itmək üzrə (" +
           dd + "–" + twice + " gün): " + whole_text(member(res, "risk")) + "     🔴 itirilmiş (" + twice +
           "+ gün): " + whole_text(member(res, "lost")) +
           "     •  cəmi alış edən müştəri: " + whole_text(member(res, "buyers"));
}

std::string bonus_stats(const Record& rows) {
    double total = 0;
    size_t n = 0;
    if (rows.is_array())
        for (const Record& c : rows) {
            total += number_of(member(c, "bonus"), 0.0);
            ++n;
        }
    // The sum is rounded once, after the loop, so row-by-row rounding cannot add up.
    return std::to_string(n) + " müştərinin kartında cəmi " + fmt_money(money(total)) +
           " bonus var.  Xatırlatma alan müştəri \"öz pulunu\" itirməmək üçün tez gəlir.";
}

std::string results_line(const Record& stats, const std::string& kind) {
    const Record& x = member(stats, kind);
    // With nothing sent the line ends here, and used coupons are not mentioned either.
    if (number_of(member(x, "sent"), 0.0) == 0) return "Bu ay hələ mesaj göndərilməyib.";
    std::string line = "Bu ay: " + whole_text(member(x, "sent")) + " mesaj  →  " + whole_text(member(x, "back")) +
                       " müştəri geri gəldi, alışı " + fmt_money(number_of(member(x, "sales"), 0.0));
    // Coupons are counted at the top level of the statistics, not under a kind, and are added to
    // the lapsed line only.
    const double used = number_of(member(stats, "coupons_used"), 0.0);
    if (kind == "lapsed" && used != 0)
        line += "  •  " + whole_text(member(stats, "coupons_used")) + " kupon istifadə olunub";
    return line;
}

// The positions hold only for this very array; after a reload they have to be computed again.
std::vector<size_t> lapsed_due(const Record& rows) {
    std::vector<size_t> due;
    if (rows.is_array())
        for (size_t i = 0; i < rows.size(); ++i)
            if (field(rows[i], "sent").empty() && !field(rows[i], "phone").empty()) due.push_back(i);
    return due;
}

std::vector<size_t> bonus_due(const Record& rows, const std::string& cutoff) {
    std::vector<size_t> due;
    if (rows.is_array())
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string sent = field(rows[i], "sent");
            // ISO texts of one form sort in time order, so comparing them as text is enough. A
            // reminder exactly at the cutoff is not due yet.
            if (!field(rows[i], "phone").empty() && (sent.empty() || sent < cutoff)) due.push_back(i);
        }
    return due;
}

std::string next_text(size_t n) {
    return n ? "▶  Növbəti (" + std::to_string(n) + ")" : "✓ Hamısına göndərilib";
}

Texts export_headings(const ColumnDefs& cols) {
    Texts out;
    // One heading comes out per column, in order, so the headings stay above their cells.
    for (const ColumnDef& c : cols) out.push_back(c.heading.empty() ? "Qrup" : c.heading);
    return out;
}

// Only a cell that is exactly the mark is replaced; a name containing one passes unchanged.
std::string export_mark(const std::string& cell) {
    if (cell == "🟡") return "itmək üzrə";
    if (cell == "🔴") return "itirilmiş";
    return cell;
}

std::string export_file_name(const std::string& tab, const std::string& today) {
    // Any tab other than LAPSED_TAB gets the bonus list's name.
    return std::string(tab == LAPSED_TAB ? "gelmeyen_musteriler" : "bonusu_olan_musteriler") + "_" + today + ".xlsx";
}

}  // namespace varokan::app::winback
