// The column titles of an invoice table and the goods lines under them.
#include <regex>

#include "store/clock.h"
#include "store/invoice_reader.h"
#include "store/invoice_words.h"
#include "store/money.h"
#include "store/sheet_numbers.h"
#include "store/supplier_lookup.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// Titles are looked for in this many rows from the top; a title row further down is not found.
constexpr size_t TITLE_ROWS = 40;
constexpr size_t NAME_MAX_CHARS = 200;
constexpr int NAME_BONUS = 2;

// A field without a column gives nullopt, which the *_at helpers below treat like a missing cell,
// so callers need no check of their own.
std::optional<size_t> column_of(const InvoiceColumnMap& cols, const char* key) {
    const auto it = cols.find(key);
    return it == cols.end() ? std::nullopt : std::optional<size_t>(it->second);
}

// Null when the field has no column or the row is too short to reach it. The pointer leads into
// `row` and is good only as long as the row is.
const CellValue* cell_at(const SheetRow& row, std::optional<size_t> col) {
    return col && *col < row.size() ? &row[*col] : nullptr;
}

std::optional<double> number_at(const SheetRow& row, std::optional<size_t> col) {
    const CellValue* c = cell_at(row, col);
    return c ? _inv_num(*c) : std::nullopt;
}

std::string text_at(const SheetRow& row, std::optional<size_t> col) {
    const CellValue* c = cell_at(row, col);
    return c ? trim(c->as_text()) : "";
}

bool has_value(const CellValue* c) { return c && !trim(c->as_text()).empty(); }

// The columns one row's titles name, each field the best of its columns.
struct RowTitles {
    std::map<int, std::pair<size_t, FieldMatch>> best;  // field -> column, match
    // A title row needs a name and at least one of quantity, cost and sum; otherwise it scores 0.
    // Name, barcode, quantity and cost give 4 + 2 = 6, while name and barcode alone give 0.
    int score() const {
        static const int name = field_index(INVOICE_FIELDS, "name"),
                         qty = field_index(INVOICE_FIELDS, "qty"),
                         cost = field_index(INVOICE_FIELDS, "cost"),
                         sum = field_index(INVOICE_FIELDS, "sum");
        if (!best.count(name)) return 0;
        const bool amounts = best.count(qty) || best.count(cost) || best.count(sum);
        return amounts ? static_cast<int>(best.size()) + NAME_BONUS : 0;
    }
};

// Each column names at most one field. When two columns name the same one, the later takes over
// only if its match is better.
RowTitles titles_of(const SheetRow& row) {
    RowTitles t;
    for (size_t col = 0; col < row.size(); ++col) {
        const FieldMatch m = invoice_field_named(_inv_norm(row[col]));
        if (m.field < 0) continue;
        auto it = t.best.find(m.field);
        if (it == t.best.end() || m.better_than(it->second.second)) t.best[m.field] = {col, m};
    }
    return t;
}

// Only the start is compared, so a total line with a figure or more words after it is caught too.
bool is_total_line(const std::string& name) {
    const std::string lower = supplier_name_key(name);
    for (const std::string& start : INVOICE_TOTAL_STARTS)
        if (lower.starts_with(start)) return true;
    return false;
}

// "12", "12." and "1.2" count as row numbers, "12 mg" does not. Dots alone leave nothing and are
// not a number either.
bool is_row_number(const std::string& name) {
    std::string digits = name;
    std::erase(digits, '.');
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
}

// 2026, or 26 as 2026.
std::string full_year(const std::string& y) { return y.size() == 2 ? "20" + y : y; }

std::string two_digits(const std::string& d) { return d.size() == 1 ? "0" + d : d; }

// The series part of a char cell once its date is taken out: labels and separators dropped.
std::string series_rest(std::string rest) {
    const std::string lower = supplier_name_key(rest);
    // A label is overwritten with blanks of the same length in bytes, not cut out: `lower` is not
    // rebuilt, and its positions must still fit `rest` for the next label.
    for (const std::string& label : SERIES_LABELS) {
        const size_t at = lower.find(label);
        // The lower-cased text is as long as the text where the label stands in ASCII or
        // in two-byte letters, which every label is written in.
        if (at != std::string::npos && lower.size() == rest.size() && has_word(lower, label))
            rest.replace(at, label.size(), std::string(label.size(), ' '));
    }
    const char* separators = " \t,;/|:-()";
    // Separators go only from the two ends, so "/ AB-12 (" becomes "AB-12" with its inner dash
    // kept.
    const size_t from = rest.find_first_not_of(separators);
    if (from == std::string::npos) return "";
    const size_t to = rest.find_last_not_of(separators);
    return collapse_spaces(rest.substr(from, to - from + 1));
}

}  // namespace

FieldMatch invoice_field_named(const std::string& norm) { return field_named(norm, INVOICE_FIELDS); }

std::optional<double> _inv_num(const CellValue& v) { return read_sheet_number(v).value; }

InvoiceColumns guess_invoice_columns(const std::vector<SheetRow>& rows) {
    InvoiceColumns out;
    int best_score = 0;
    for (size_t r = 0; r < rows.size() && r < TITLE_ROWS; ++r) {
        const RowTitles t = titles_of(rows[r]);
        // Only a strictly better row takes over, so of equal rows the uppermost is the header, and
        // a row that scores 0 is not chosen.
        if (t.score() <= best_score) continue;
        best_score = t.score();
        out.header = r;
        // Columns of the row chosen before must not mix with those of the better one.
        out.cols.clear();
        for (const auto& [field, at] : t.best) out.cols[INVOICE_FIELDS[field].key] = at.first;
    }
    return out;
}

// Splits a cell that may hold an expiry date and a series together. "AB12 5.3.26" gives
// "05.03.2026" and "AB12"; without a date the whole text, less labels and separators, is the
// series.
ExpirySeries split_expiry_series(const CellValue& v) {
    if (v.kind == CellValue::Kind::DateTime && iso_day_prefix(v.text))
        return {dmy_text(v.text), ""};
    const std::string text = trim(v.as_text());
    // std::regex has no look-behind, so the first group takes the character before the date, to
    // make sure that no digit stands there. That character belongs to the series, which is why
    // m[1] is put back below.
    static const std::regex day_first(R"((^|[^0-9])([0-3]?[0-9])[./-]([01]?[0-9])[./-]([0-9]{4}|[0-9]{2})(?![0-9]))");
    static const std::regex year_first(R"((^|[^0-9])([0-9]{4})-([01][0-9])-([0-3][0-9])(?![0-9]))");
    std::smatch m;
    // Tried before the day-first form, so it wins when a cell holds both. The blank put in where
    // the date stood keeps the text on its two sides from running together.
    if (std::regex_search(text, m, year_first))
        return {m[4].str() + "." + m[3].str() + "." + m[2].str(),
                series_rest(m.prefix().str() + m[1].str() + " " + m.suffix().str())};
    if (std::regex_search(text, m, day_first))
        return {two_digits(m[2].str()) + "." + two_digits(m[3].str()) + "." + full_year(m[4].str()),
                series_rest(m.prefix().str() + m[1].str() + " " + m.suffix().str())};
    return {"", series_rest(text)};
}

std::vector<InvoiceRow> invoice_rows(const std::vector<SheetRow>& rows, std::optional<long> header,
                                     const InvoiceColumnMap& cols) {
    std::vector<InvoiceRow> out;
    const std::optional<size_t> name_col = column_of(cols, "name");
    if (!header || !name_col) return out;
    const auto qty_col = column_of(cols, "qty"), cost_col = column_of(cols, "cost"),
               sum_col = column_of(cols, "sum"), disc_col = column_of(cols, "disc"),
               series_col = column_of(cols, "series"), expiry_col = column_of(cols, "expiry"),
               char_col = column_of(cols, "char"), sale_col = column_of(cols, "sale"),
               barcode_col = column_of(cols, "barcode");
    // Starts below the title row. A header of -1 begins at row 0, and the bound keeps a lower one
    // from wrapping round in the cast to size_t.
    for (size_t i = static_cast<size_t>(std::max(*header + 1, 0L)); i < rows.size(); ++i) {
        const SheetRow& row = rows[i];
        const std::string name = text_at(row, name_col);
        if (name.empty() || is_total_line(name) || is_row_number(name)) continue;
        const std::optional<double> q = number_at(row, qty_col), c = number_at(row, cost_col),
                                    s = number_at(row, sum_col);
        // A name with no quantity, cost or sum beside it is not taken as a goods line.
        if (!q && !c && !s) continue;
        InvoiceRow it;
        it.name = cut_chars(name, NAME_MAX_CHARS);
        it.barcode = text_at(row, barcode_col);
        double qty = q.value_or(0);
        // A missing or non-positive quantity is worked out from the amounts: sum 24 and cost 8
        // give 3. When either is missing or zero, 1 is taken.
        if (qty <= 0) qty = s && c && *s != 0 && *c != 0 ? py_round(*s / *c, 3) : 1;
        double cost = c.value_or(0);
        // Without a cost it follows from the sum: 10 for 4 pieces gives 2.5.
        if (!c && s && qty != 0) cost = *s / qty;
        const std::optional<double> disc = number_at(row, disc_col);
        // With a discount the cost is taken from the sum, not from the cost column: 10 pieces at 5
        // with a sum of 45 cost 4.5 each. The discount's figure only triggers this and is not
        // itself reckoned with.
        if (disc && *disc > 0 && s && *s != 0 && qty != 0) cost = *s / qty;
        it.qty = py_round(qty, 3);
        it.cost = py_round(cost, 4);
        // The invoice's own sum is kept even where it differs from cost times quantity.
        it.sum = money(s ? *s : cost * qty);
        if (const std::string series = text_at(row, series_col); !series.empty()) it.series = series;
        if (const CellValue* e = cell_at(row, expiry_col); has_value(e)) it.expiry = *e;
        // The combined cell is read after the separate series and expiry columns and fills only
        // what they left open.
        if (const CellValue* ch = cell_at(row, char_col); has_value(ch)) {
            const ExpirySeries es = split_expiry_series(*ch);
            if (!it.expiry && !es.expiry.empty()) it.expiry = CellValue{CellValue::Kind::Text, es.expiry};
            if (!it.series && !es.series.empty()) it.series = es.series;
        }
        // A price that money() brings to zero or below is left out, so `sale` is either positive
        // or not set.
        if (const std::optional<double> sale = number_at(row, sale_col); sale && money(*sale) > 0)
            it.sale = money(*sale);
        out.push_back(std::move(it));
    }
    return out;
}

// Values that are not set have no key at all, rather than a null one. The expiry goes out as text,
// whatever kind of cell it came from.
Record to_record(const InvoiceRow& row) {
    Record r{{"name", row.name}, {"barcode", row.barcode}, {"qty", row.qty},
             {"cost", row.cost}, {"sum", row.sum}};
    if (row.series) r["series"] = *row.series;
    if (row.expiry) r["expiry"] = row.expiry->as_text();
    if (row.sale) r["sale"] = *row.sale;
    return r;
}

}  // namespace varokan
