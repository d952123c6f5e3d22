/*
 * Turns a ledger record into column definitions, texts and table rows, keeping no state between
 * calls. The rows are taken to run from oldest to newest: the explanation walks them forward to
 * the first negative balance, and the table walks them backward. The cells of a table row must
 * keep the order of the columns defined here.
 */
#include "app/screens/product_ledger/ledger_rows.h"

#include <cmath>

#include "app/kits/text_format.h"
#include "store/clock.h"

namespace varokan::app {

namespace {

// The size of the opening balance is compared without its sign: 0.0003 is left out of the summary,
// while -0.4 is shown.
constexpr double START_SHOWN_ABOVE = 0.0005;

std::string dmy(const std::string& at) { return dmy_text(at); }

std::string qty_or_empty(double q) { return q != 0 ? fmt_qty(q) : ""; }

}  // namespace

ColumnDefs ledger_columns() {
    return {{"t", "Tarix", 150, "w", false},    {"d", "Sənəd", 230, "w", true},     {"w", "Kim / firma", 220, "w", true},
            {"i", "Gəlib", 90, "center", false}, {"o", "Çıxıb", 90, "center", false}, {"b", "Qalıq", 100, "center", false}};
}

std::string ledger_summary(const Record& ledger) {
    std::string text = "Gəlib: " + fmt_qty(number_of(member(ledger, "in"))) +
                       "   ·   Çıxıb: " + fmt_qty(number_of(member(ledger, "out"))) +
                       "   ·   İndiki qalıq: " + fmt_qty(number_of(member(ledger, "stock")));
    const double start = number_of(member(ledger, "start"));
    if (std::fabs(start) > START_SHOWN_ABOVE) text += "   ·   Başlanğıc qalıq (sənədsiz / idxal): " + fmt_qty(start);
    return text;
}

bool ledger_negative(const Record& ledger) { return number_of(member(ledger, "stock")) < 0; }

std::optional<std::string> ledger_explanation(const Record& ledger) {
    if (!ledger_negative(ledger)) return std::nullopt;
    std::string text =
        "Qalıq mənfidir: mal sistemdə olduğundan çox satılıb. Ən çox rast gəlinən səbəb — mal qəbulu vurulmadan "
        "satış edilib və ya qəbulda say səhv yazılıb.";
    const Record& rows = member(ledger, "rows");
    if (!rows.is_array()) return text;
    // Stops at the first row below zero: balances 5, -2, 1, -3 name the row with -2. If no row is
    // negative, the general text stands alone.
    for (const Record& row : rows) {
        if (number_of(member(row, "balance")) >= 0) continue;
        const std::string at = text_of(member(row, "at"));
        // A time this short cannot hold a full date, so the general text is kept and later rows
        // are not tried, since they would not be the first.
        if (at.size() < 10) break;
        text += " Qalıq ilk dəfə " + dmy(at) + " tarixində «" + text_of(member(row, "doc")) +
                "» ilə mənfiyə düşüb. Düzəltmək üçün: mal qəbulu edin və ya inventarizasiya aparın.";
        break;
    }
    return text;
}

std::string ledger_time(const std::string& at) { return dmy_hm_text(at); }

std::vector<TableRow> ledger_rows(const Record& ledger) {
    const Record& rows = member(ledger, "rows");
    std::vector<TableRow> out;
    if (!rows.is_array() || rows.empty()) {
        // The current stock still goes in the balance column, because a product can have stock
        // without any document.
        out.push_back(TableRow{"0",
                               Record::array({"", "Bu mal üzrə sənəd yoxdur", "", "", "",
                                              fmt_qty(number_of(member(ledger, "stock")))}),
                               {}});
        return out;
    }
    // The index is compared before it is lowered, so three rows are visited as 2, 1, 0 and the
    // unsigned value is not used past zero.
    for (size_t k = rows.size(); k-- > 0;) {
        const Record& row = rows[k];
        const double in = number_of(member(row, "in")), balance = number_of(member(row, "balance"));
        Texts tags;
        // A negative balance outranks a receipt: 5 received with a balance of -2 after it is
        // tagged "neg".
        if (balance < 0)
            tags.push_back("neg");
        else if (in != 0)
            tags.push_back("in");
        // The row id is the number of rows already added, so the newest movement gets "0".
        out.push_back(TableRow{std::to_string(out.size()),
                               Record::array({ledger_time(text_of(member(row, "at"))), text_of(member(row, "doc")),
                                              text_of(member(row, "who")), qty_or_empty(in),
                                              qty_or_empty(number_of(member(row, "out"))), fmt_qty(balance)}),
                               tags});
    }
    return out;
}

}  // namespace varokan::app
