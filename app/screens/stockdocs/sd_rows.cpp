/*
 * Turns a document line into a StockDocRow, and a set of such rows into the totals line. sd_row
 * gets the book quantity from sd_book_qty, then hands the line to count_row for a stocktake or to
 * out_row for the other kinds. Both take a null stock text to mean figures only, so a totals pass
 * does the same arithmetic as the drawn table. sd_totals then adds up the row amounts, which are
 * already rounded, and passes on the error flag. Nothing is kept between calls, and the lines are
 * read but not changed.
 */
#include "app/screens/stockdocs/sd_rows.h"

#include <cmath>

#include "app/kits/text_format.h"
#include "app/screens/stockdocs/typed_number.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan::app {

namespace {

// Slack for binary fractions: 0.1 + 0.2 comes out slightly above 0.3, and without it a line taking
// exactly the whole stock could show as short.
constexpr double OVER_STOCK = 1e-9;

std::string field_text(const Record& ln, const char* key) {
    const Record& v = member(ln, key);
    return v.is_string() ? v.get<std::string>() : v.is_null() ? "" : text_of(v);
}

// `stock_text` null: only the figures, no cell texts (the totals need no more).
StockDocRow count_row(int n, const Record& ln, const Record& p, double book,
                      const std::string* stock_text) {
    const std::string name = stock_text ? text_of(member(p, "name")) : "";
    const std::string typed = trim(field_text(ln, "counted"));
    StockDocRow row;
    // Blank is not zero: the line keeps amount 0 and counted false and is no error, so a
    // half-finished stocktake still totals up. A typed 0 goes on and becomes a shortage of the
    // whole book quantity.
    if (typed.empty()) {
        if (stock_text) row.values = {std::to_string(n), name, *stock_text, "", "—", "—"};
        row.tags = {"empty"};
        return row;
    }
    const std::optional<double> counted = _sd_num(typed, std::nullopt);
    if (!counted || *counted < 0) {
        if (stock_text) row.values = {std::to_string(n), name, *stock_text, typed, "?", "?"};
        row.tags = {"red"};
        row.error = true;
        return row;
    }
    // The difference is rounded before it is priced, so float residue does not colour a matching
    // line. Counted 7.5 against a book of 10 at cost 2.4 gives d = -2.5 and m = -6, a red row.
    const double d = py_round(*counted - book, 3);
    const double m = money(d * number_of(member(p, "cost")));
    if (stock_text)
        row.values = {std::to_string(n), name,         *stock_text,
                      fmt_qty(*counted), sd_signed(d), d == 0 ? "—" : fmt_money(m)};
    if (d > 0) row.tags = {"green"};
    if (d < 0) row.tags = {"red"};
    row.amount = m;
    row.counted = true;
    return row;
}

StockDocRow out_row(const std::string& kind, int n, const Record& ln, const Record& p,
                    const std::string* stock_text) {
    const std::string name = stock_text ? text_of(member(p, "name")) : "";
    const double own_cost = number_of(member(p, "cost"));
    const std::optional<double> q = _sd_num(member(ln, "qty"), 0.0);
    const bool returning = kind == "supplier_return";
    // The line's own cost counts for a supplier return alone; write-offs and transfers are valued
    // at the product's cost whatever the line holds.
    const std::optional<double> price =
        returning ? _sd_num(member(ln, "cost"), own_cost) : own_cost;
    StockDocRow row;
    if (!q || !price) {
        if (stock_text)
            row.values = {std::to_string(n),      name, *stock_text, field_text(ln, "qty"),
                          field_text(ln, "cost"), "?"};
        row.tags = {"red"};
        row.error = true;
        return row;
    }
    const bool over = *q > number_of(member(p, "stock")) + OVER_STOCK;
    // The amount is set even when the stock is short. The last cell then shows the shortage text,
    // but the total still includes the line.
    row.amount = money(*q * *price);
    if (stock_text)
        row.values = {std::to_string(n),
                      name,
                      *stock_text,
                      fmt_qty(*q),
                      returning ? sd_price_text(*price) : fmt_money(*price),
                      over ? "stok azdır" : fmt_money(row.amount)};
    // A quantity of zero or less is an error too, which also catches the 0.0 fallback used above.
    row.error = over || *q <= 0;
    if (row.error) row.tags = {"red"};
    row.counted = true;
    return row;
}

}  // namespace

std::string sd_price_text(double v) {
    std::string t = fmt_cost(py_round(v, 4));
    // Zeros are cut only after a decimal point; without this test "10" would become "1". "2.5000"
    // becomes "2.5", and "3.00" loses its zeros and then the point.
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    return t == "-0" ? "0" : t;
}

std::string sd_signed(double d) {
    if (d == 0) return "0";
    // Only the plus is added here, since fmt_qty writes the minus of a negative number itself.
    return (d > 0 ? "+" : "") + fmt_qty(d);
}

double sd_book_qty(const std::string& kind, const Record& ln, const std::string& loc,
                   const Record& current) {
    const Record& p = member(ln, "product");
    if (kind == "inventory") {
        const Record& base = member(ln, "base");
        // The recorded stock comes before the location, so a corrected stocktake is measured
        // against the stock it was counted from and not against today's.
        if (base.is_number()) return base.get<double>();
        if (!loc.empty()) {
            // A product no longer in the store's list falls back to the copy held in the line.
            const Record& rec = current.is_object() ? current : p;
            return loc == "Anbar" ? wh_qty(rec) : store_qty(rec);
        }
    }
    return number_of(member(p, "stock"));
}

StockDocRow sd_row(const std::string& kind, int n, const Record& ln, const std::string& loc,
                   const Record& current, bool texts) {
    const Record& p = member(ln, "product");
    const double book = sd_book_qty(kind, ln, loc, current);
    const std::string stock_text = texts ? fmt_qty(book) + " " + text_of(member(p, "unit")) : "";
    // The pointer refers to the local text above, which outlives the call below. Null tells both
    // row functions to leave the cell texts out.
    const std::string* shown = texts ? &stock_text : nullptr;
    return kind == "inventory" ? count_row(n, ln, p, book, shown) : out_row(kind, n, ln, p, shown);
}

SdTotals sd_totals(const std::string& kind, const std::vector<StockDocRow>& rows) {
    double total = 0;
    int counted = 0;
    SdTotals out;
    for (const StockDocRow& r : rows) {
        total += r.amount;
        out.error = out.error || r.error;
        counted += r.counted ? 1 : 0;
    }
    // Adding rounded amounts as doubles can leave a tiny residue, so the sum is rounded again
    // before its sign and text are worked out.
    total = money(total);
    if (rows.empty())
        out.text = "Sənəd boşdur — barkodu oxudun və ya məhsul axtarın";
    else if (kind == "inventory")
        out.text = "Sayılıb: " + std::to_string(counted) + " / " + std::to_string(rows.size()) +
                   "   •   fərq: " + (total > 0 ? "+" : "") + fmt_money(total);
    else if (kind == "writeoff")
        out.text = "Zərər (maya ilə):  " + fmt_money(total);
    else if (kind == "transfer")
        out.text = "Göndərilən (maya ilə):  " + fmt_money(total);
    else
        out.text = "Qaytarılan məbləğ:  " + fmt_money(total);
    return out;
}

}  // namespace varokan::app
