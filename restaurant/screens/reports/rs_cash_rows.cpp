/*
 * Turns {shift, summary} entries into the rows, totals, lines and sheet cells of the cash report,
 * without touching a widget. The status test of rs_shift_closed steers most of it: a closed shift
 * shows its Z number and closing time, while an open one shows X and enters no total. rs_cash_row
 * keys a row by the shift's id, and rs_cash_entry uses that id to get from the row back to the
 * entry. Differences are held against AMOUNT_TOLERANCE before they count as short or over.
 */
#include "restaurant/screens/reports/rs_cash_rows.h"

#include "restaurant/restaurant_look.h"
#include "restaurant/screens/reports/rs_report_texts.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/quantity_text.h"

namespace varokan::restaurant {

namespace {

const Record& shift_of(const Record& entry) { return member(entry, "shift"); }
const Record& summary_of(const Record& entry) { return member(entry, "summary"); }
// A plain number cannot tell an absent figure from a 0, so callers that need to know test the
// member with given() first.
double figure(const Record& summary, const char* key) { return number_of(member(summary, key)); }

// Who the shift belongs to: who closed it, else who opened it, else nobody.
std::string cashier(const Record& entry) {
    const std::string closed_by = field(summary_of(entry), "closed_by");
    return closed_by.empty() ? field(shift_of(entry), "full_name") : closed_by;
}

std::string count_text(const Record& v) { return fmt_qty(number_of(v)); }

// A stored time as the workbook writes it, with the year.
Record workbook_time(const Record& iso) {
    const std::string text = text_of(iso);
    // An empty time becomes an empty cell and never reaches dmy_hm_text.
    if (text.empty()) return "";
    return dmy_hm_text(text);
}

}  // namespace

bool rs_shift_closed(const Record& entry) { return field(shift_of(entry), "status") == "closed"; }

app::ColumnDefs rs_cash_columns() {
    return {{"z", "Z №", 56, "center", false},   {"o", "Açılıb", 110, "w", false},
            {"c", "Bağlanıb", 110, "w", false},  {"who", "Kassir", 110, "w", true},
            {"n", "Hesab", 60, "e", false},      {"cash", "Nağd", 90, "e", false},
            {"card", "Kart", 90, "e", false},    {"tot", "Cəmi", 100, "e", false},
            {"diff", "Fərq", 80, "e", false}};
}

app::TableRow rs_cash_row(const Record& entry) {
    const Record& shift = shift_of(entry);
    const Record& sm = summary_of(entry);
    const bool closed = rs_shift_closed(entry);
    // An absent difference leaves its cell blank, where a zero would read as a till that balanced.
    const bool has_diff = given(member(sm, "difference"));
    const double diff = figure(sm, "difference");
    app::TableRow row{field(shift, "id"), Record::array(), {}};
    row.values = Record::array({closed ? field(sm, "z_no") : "X", rs_dt(member(shift, "opened_at")),
                                closed ? rs_dt(member(shift, "closed_at")) : "açıqdır",
                                cashier(entry), count_text(member(sm, "orders")),
                                fmt_money(figure(sm, "cash")), fmt_money(figure(sm, "card")),
                                fmt_money(figure(sm, "total")),
                                has_diff ? rs_signed_money(diff) : ""});
    // The open test comes first, so an open shift is never marked short or over. For a closed one
    // -0.50 gives "red" and 0.50 "amber", while 0.003 lies within the tolerance and gets no tag.
    if (!closed)
        row.tags = {"open"};
    else if (has_diff && diff < -AMOUNT_TOLERANCE)
        row.tags = {"red"};
    else if (has_diff && diff > AMOUNT_TOLERANCE)
        row.tags = {"amber"};
    return row;
}

// Differences are added with their sign: -5 in one shift and 5 in another make 0 and no BRICK,
// though both rows are tagged. Without closed shifts the sums stay 0 and the first caption counts
// 0 Z.
std::vector<RsStat> rs_cash_totals(const Records& entries) {
    double total = 0, cash = 0, card = 0, service = 0, voids = 0, diff = 0;
    int closed = 0;
    for (const Record& e : entries) {
        if (!rs_shift_closed(e)) continue;
        const Record& sm = summary_of(e);
        ++closed;
        total += figure(sm, "total");
        cash += figure(sm, "cash");
        card += figure(sm, "card");
        service += figure(sm, "service");
        voids += figure(sm, "void_total");
        diff += figure(sm, "difference");
    }
    return {{fmt_money(total), std::to_string(closed) + " Z üzrə satış", ""},
            {fmt_money(cash), "nağd", ""},
            {fmt_money(card), "kart", ""},
            {fmt_money(service), "xidmət haqqı", ""},
            {fmt_money(voids), "ləğv", money(voids) != 0 ? BRICK : ""},
            {rs_signed_money(diff) + " ₼", "kassa fərqi", diff < -AMOUNT_TOLERANCE ? BRICK : ""}};
}

// The pointer leads into `rows` and holds only as long as `rows` is unchanged. An empty id stands
// for "nothing selected" and must not match an entry whose own id is empty. If ids repeat, the
// first entry wins.
const Record* rs_cash_entry(const Records& rows, const std::string& id) {
    if (id.empty()) return nullptr;
    for (const Record& e : rows)
        if (field(shift_of(e), "id") == id) return &e;
    return nullptr;
}

std::string rs_cash_title(const Record& entry) {
    return rs_shift_closed(entry) ? "Z №" + field(summary_of(entry), "z_no") : "Açıq növbə (X)";
}

std::string rs_cash_times(const Record& entry) {
    const Record& shift = shift_of(entry);
    // An open shift has no closing time yet, so its range ends in "indi".
    std::string text = rs_dt(member(shift, "opened_at")) + " \u2013 " +
                       (rs_shift_closed(entry) ? rs_dt(member(shift, "closed_at")) : "indi");
    const std::string who = cashier(entry);
    if (!who.empty()) text += "  \u00b7  " + who;
    return text;
}

std::vector<RsCashLine> rs_cash_lines(const Record& sm, bool closed) {
    auto line = [&sm](const std::string& label, const char* key, bool strong = false) {
        return RsCashLine{false, label, fmt_money(figure(sm, key)), strong, ""};
    };
    const RsCashLine sep{true, "", "", false, ""};
    // The discount is shown with its sign turned, 5 as -5. Turning 0 gives -0.0, and adding 0.0
    // makes that a plain 0, so no minus sign can appear before it.
    std::vector<RsCashLine> lines{line("Ümumi satış", "gross"),
                                  {false, "Endirim", fmt_money(-figure(sm, "rs_discount") + 0.0), false, ""},
                                  line("Xidmət haqqı", "service"),
                                  line("Cəmi", "total", true),
                                  sep,
                                  line("Nağd", "cash"),
                                  line("Kart", "card"),
                                  sep,
                                  line("Açılış qalığı", "opening_cash"),
                                  line("Kassada olmalı", "expected_cash", true)};
    // With separators a closed shift has 16 lines and an open one 14. The difference turns BRICK
    // only below the tolerance: -0.003 is still SAGE, -0.01 is not.
    if (closed) {
        const double diff = figure(sm, "difference");
        lines.push_back(line("Sayılıb", "counted_cash"));
        lines.push_back({false, "Fərq", fmt_money(diff), false, diff < -AMOUNT_TOLERANCE ? BRICK : SAGE});
    }
    lines.push_back(sep);
    lines.push_back({false, "Hesab sayı", count_text(member(sm, "orders")), false, ""});
    lines.push_back({false, "Qonaq", count_text(member(sm, "guests")), false, ""});
    lines.push_back(line("Ləğv", "void_total"));
    return lines;
}

std::vector<RsAmountLine> rs_waiter_lines(const Record& sm) {
    std::vector<RsAmountLine> out;
    const Record& list = member(sm, "waiters");
    // A summary without a waiter array gives an empty list, and amount_list then leaves out the
    // heading as well.
    if (!list.is_array()) return out;
    for (const Record& w : list)
        out.emplace_back(field(w, "name") + " (" + count_text(member(w, "orders")) + ")",
                         figure(w, "total"));
    return out;
}

std::vector<RsAmountLine> rs_void_lines(const Record& sm) {
    std::vector<RsAmountLine> out;
    const Record& list = member(sm, "voids");
    if (!list.is_array()) return out;
    // The amount is the stored "sum"; it is not worked out from the quantity.
    for (const Record& v : list)
        out.emplace_back(field(v, "name") + " \u00d7 " + fmt_qty(figure(v, "qty")), figure(v, "sum"));
    return out;
}

std::string rs_cash_job(const Record& sm) {
    // The Z number alone decides the name; the shift's status is not asked.
    const std::string z = field(sm, "z_no");
    return "z_" + (z.empty() ? std::string("x") : z);
}

RsSheet rs_cash_sheet(const Records& entries) {
    // The last list holds column positions counted from 0: 6 is "Ümumi satış" and 15 is "Fərq".
    // Moving or adding a column means changing the headers, these positions and the cells below
    // together.
    RsSheet sheet{"Z-lər",
                  {"Z №", "Açılıb", "Bağlanıb", "Kassir", "Hesab", "Qonaq", "Ümumi satış",
                   "Endirim", "Xidmət", "Cəmi", "Nağd", "Kart", "Ləğv", "Kassada olmalı",
                   "Sayılıb", "Fərq"},
                  {},
                  {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    for (const Record& e : entries) {
        const Record& shift = shift_of(e);
        const Record& sm = summary_of(e);
        const bool closed = rs_shift_closed(e);
        const Record& z = member(sm, "z_no");
        auto num = [&sm](const char* key) { return Record(figure(sm, key)); };
        // Null keeps the cell apart from a real 0 when the shift is open or the figure is absent.
        auto optional = [&](const char* key) {
            return closed && given(member(sm, key)) ? num(key) : Record(nullptr);
        };
        // The Z number goes in as stored, not as text. The discount keeps its stored sign here,
        // unlike on the detail card.
        sheet.rows.push_back({closed ? (z.is_null() ? Record("") : z) : Record("X"),
                              workbook_time(member(shift, "opened_at")),
                              closed ? workbook_time(member(shift, "closed_at")) : Record("açıqdır"),
                              cashier(e), num("orders"), num("guests"), num("gross"),
                              num("rs_discount"), num("service"), num("total"), num("cash"),
                              num("card"), num("void_total"), num("expected_cash"),
                              optional("counted_cash"), optional("difference")});
    }
    return sheet;
}

}  // namespace varokan::restaurant
