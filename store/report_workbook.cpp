// The sales report workbook of a period: a summary sheet and one list sheet each for the
// days, goods, categories, suppliers, cashiers, sellers, hours and every sale. Profit,
// margin, markup, shares and the ratio totals are formulas, so that they follow the figures
// when the user edits the file; everything else is a value of the period reports.
//
// The book is written in the constant-memory mode inside a private temporary folder, and
// the operation returns the file's bytes: the caller saves them where it chooses (a LAN
// client on its own computer), so no caller ever names a file on the computer that runs
// it, and a failed build or save leaves no half file anywhere. The sales sheet is written
// from one ordered query over the sales and their lines, one sale at a time as it is read.
#include <string>
#include <utility>
#include <vector>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/file_bytes.h"
#include "store/money.h"
#include "store/private_folder.h"
#include "store/report_periods.h"
#include "store/report_table.h"
#include "store/sheet_dates.h"
#include "store/text_fold.h"
#include "store/xlsx_writer.h"

namespace varokan {
namespace {

// The three sections are for positive, negative and zero numbers, so a zero amount shows as a
// dash. The same pattern serves INT_FMT and PCT_FMT, which is why a ratio that IFERROR turns into
// 0 also appears as a dash.
constexpr const char* MONEY_FMT = "#,##0.00 \"₼\";-#,##0.00 \"₼\";\"-\"";
constexpr const char* INT_FMT = "#,##0;-#,##0;\"-\"";
constexpr const char* PCT_FMT = "0.0%;-0.0%;\"-\"";
constexpr const char* DATE_FMT = "dd.mm.yyyy";
constexpr const char* DATETIME_FMT = "dd.mm.yyyy hh:mm";

constexpr const char* SUMMARY_NOTE =
    "Qeyd: yalnız tamamlanmış satışlar sayılır; qaytarılanlar ayrıca göstərilir. Mənfəət satış "
    "anındakı maya dəyərinə görə hesablanır (köhnə satışlar üçün məhsulun cari maya dəyəri "
    "götürülüb).";

// ---------------------------------------------------------------- formulas

// `pattern` with each "{r}", "{t}", "{f}", "{l}" and "{n+2}" replaced by its number.
std::string filled(std::string pattern, const std::vector<std::pair<std::string, int>>& marks) {
    // Each mark is replaced wherever it occurs, and the search goes on from the number just put
    // in. The numbers hold no braces, so a replacement can't be matched again and the loop ends. A
    // mark the pattern lacks changes nothing. With r = 2, "=C{r}-D{r}" becomes "=C2-D2".
    for (const auto& [mark, number] : marks)
        for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at))
            pattern.replace(at, mark.size(), std::to_string(number));
    return pattern;
}

// `rows` must be the exact count of data rows added later. With the header in sheet row 1, the
// default of the layout, the data fill rows 2 to rows + 1, so "{n+2}" is the totals row: 3 data
// rows give 5. A layout with another `first_row` would break that sum.
std::function<std::string(int)> row_formula(std::string pattern, int rows) {
    // The closure holds its own copy of the pattern because it runs later, once per row in
    // `ReportTable::add_row`, when the function that built the layout may have returned.
    return [pattern = std::move(pattern), rows](int r) {
        return filled(pattern, {{"{r}", r}, {"{n+2}", rows + 2}});
    };
}

// Setting `formula` makes `ReportTable::finish` call this instead of building its default SUM. It
// passes the first data row, the last data row and the totals row, in that order.
TotalCell total_formula(std::string pattern) {
    return TotalCell{[pattern = std::move(pattern)](int first, int last, int total_row) {
        return filled(pattern, {{"{t}", total_row}, {"{f}", first}, {"{l}", last}});
    }};
}

// ---------------------------------------------------------------- list sheets

// One column of a list sheet: its title, number format ("" for none) and width.
struct Column {
    std::string header, format;
    double width;
};

// Vector indexes start at 0 and sheet columns at 1, hence the + 1 on the format key. Widths are
// kept for every column because their position names the column, while a column with no format
// simply gets no entry in the map.
ReportTableLayout table_layout(const std::vector<Column>& columns) {
    ReportTableLayout layout;
    for (size_t c = 0; c < columns.size(); ++c) {
        layout.headers.push_back(columns[c].header);
        layout.widths.push_back(columns[c].width);
        if (!columns[c].format.empty()) layout.formats[static_cast<int>(c) + 1] = columns[c].format;
    }
    return layout;
}

// Sums under every column but the first: the totals of the cashiers, sellers and hours.
void sum_all_but_first(ReportTableLayout& layout) {
    // `c` is already a sheet column number here, not an index. Column 1 is left out because it
    // holds names or hours, and `finish` writes the totals label there when the column has no
    // total.
    for (size_t c = 2; c <= layout.headers.size(); ++c)
        layout.totals[static_cast<int>(c)] = TotalCell::sum();
}

// A date or date-time text as the spreadsheet's serial day count; the text itself when it
// does not read as one.
Record date_cell(const Record& iso) {
    // A date that reads well becomes a number, which the column's date format then displays and
    // the spreadsheet can sort and filter as a date.
    const auto serial = iso_serial(text_of(iso), false);
    return serial ? Record(*serial) : Record(text_of(iso));
}

Record amount(const Record& v) { return money(v); }
// Rounding to three decimals keeps fractional quantities in the cell. INT_FMT changes only what is
// displayed, so the SUM totals still add the fractions.
Record quantity(const Record& v) { return py_round(number_of(v), 3); }
// A text of a record as a text cell: never a formula, also when it begins with "=".
Record text(const Record& v) { return text_of(v); }

// Each record gives the first five columns, and profit, margin and markup are computed in the
// sheet from C (revenue) and D (cost). For revenue 100 and cost 80 the profit is 20, the margin
// 20/100 = 20% and the markup 20/80 = 25%.
void days_sheet(XlsxSheet sheet, const Records& days) {
    ReportTableLayout layout = table_layout({{"Tarix", DATE_FMT, 14},
                                             {"Satış sayı", INT_FMT, 12},
                                             {"Dövriyyə", MONEY_FMT, 16},
                                             {"Maya dəyəri", MONEY_FMT, 16},
                                             {"Endirim", MONEY_FMT, 14},
                                             {"Mənfəət", MONEY_FMT, 16},
                                             {"Marja", PCT_FMT, 10},
                                             {"Natsenka", PCT_FMT, 11}});
    // The count is passed only because `row_formula` takes it: none of the three patterns below
    // has "{n+2}".
    const int n = static_cast<int>(days.size());
    layout.row_formulas = {{6, row_formula("=C{r}-D{r}", n)},
                           {7, row_formula("=IFERROR(F{r}/C{r},0)", n)},
                           {8, row_formula("=IFERROR(F{r}/D{r},0)", n)}};
    for (int c = 2; c <= 6; ++c) layout.totals[c] = TotalCell::sum();
    // The ratios of the totals row are worked out from the summed amounts, since percentages of
    // single days can't be added or plainly averaged.
    layout.totals[7] = total_formula("=IFERROR(F{t}/C{t},0)");
    layout.totals[8] = total_formula("=IFERROR(F{t}/D{t},0)");
    std::vector<std::vector<Record>> rows;
    for (const Record& d : days)
        rows.push_back({date_cell(d["date"]), quantity(d["sales_count"]), amount(d["revenue"]),
                        amount(d["cost"]), amount(d["discount"])});
    write_report_table(sheet, std::move(layout), rows);
}

// The profit, margin, markup and share columns of the goods, categories and suppliers:
// revenue in column `rev`, cost in the next, the four formulas after it.
void add_profit_columns(ReportTableLayout& layout, int rev, int rows) {
    // The letters follow from `rev`. With rev = 4 revenue is D, cost E and profit F, then margin
    // G, markup H and share I, which is `S`. A sheet that uses this must keep its columns in
    // exactly that order.
    const std::string R = column_letter(rev), C = column_letter(rev + 1),
                      P = column_letter(rev + 2), S = column_letter(rev + 5);
    // The share divides a row's revenue by the revenue in the totals row, so it depends on that
    // row being written. For rev = 4 and 3 data rows, sheet row 2 gets "=IFERROR(D2/D$5,0)". The
    // "$" keeps the row fixed when a user copies the formula down.
    layout.row_formulas = {
        {rev + 2, row_formula("=" + R + "{r}-" + C + "{r}", rows)},
        {rev + 3, row_formula("=IFERROR(" + P + "{r}/" + R + "{r},0)", rows)},
        {rev + 4, row_formula("=IFERROR(" + P + "{r}/" + C + "{r},0)", rows)},
        {rev + 5, row_formula("=IFERROR(" + R + "{r}/" + R + "${n+2},0)", rows)}};
    // Sums run from column 2 through profit, so columns placed before revenue are summed as well.
    // A text column among them has to be taken out by the caller.
    for (int c = 2; c <= rev + 2; ++c) layout.totals[c] = TotalCell::sum();
    // Margin and markup are taken from the totals, not from the rows above. Profits of 5 on 10 and
    // 9 on 90 are margins of 50% and 10%, but together 14 on 100, so the total shows 14%.
    layout.totals[rev + 3] = total_formula("=IFERROR(" + P + "{t}/" + R + "{t},0)");
    layout.totals[rev + 4] = total_formula("=IFERROR(" + P + "{t}/" + C + "{t},0)");
    // Shares have one common denominator and can be added; the sum comes to 100% unless the total
    // revenue is zero.
    layout.totals[rev + 5] = total_formula("=SUM(" + S + "{f}:" + S + "{l})");
}

void products_sheet(XlsxSheet sheet, const Records& products, const Record& received) {
    ReportTableLayout layout = table_layout({{"Məhsul", "", 26},
                                             {"Kateqoriya", "", 18},
                                             {"Say", INT_FMT, 10},
                                             {"Dövriyyə", MONEY_FMT, 16},
                                             {"Maya dəyəri", MONEY_FMT, 16},
                                             {"Mənfəət", MONEY_FMT, 16},
                                             {"Marja", PCT_FMT, 10},
                                             {"Natsenka", PCT_FMT, 11},
                                             {"Dövriyyədə pay", PCT_FMT, 14},
                                             {"Alınıb (qəbul)", INT_FMT, 14},
                                             {"Qalıq (bu gün)", INT_FMT, 14}});
    add_profit_columns(layout, 4, static_cast<int>(products.size()));
    layout.totals.erase(2);  // the category column has no sum
    // The profit columns end at 9 here, so the received quantity needs its own sum. Column 11, the
    // stock, has no total and its cell in the totals row stays blank.
    layout.totals[10] = TotalCell::sum();
    std::vector<std::vector<Record>> rows;
    for (const Record& p : products) {
        // `received` is looked up by product id. A product without an entry there gets 0 further
        // down, not an empty cell.
        const Record& got = member(received, text_of(p["pid"]));
        // Missing or null stock gives an empty cell, so that it can be told apart from a real
        // stock of zero.
        const Record stock =
            p.contains("stock") && !p["stock"].is_null() ? quantity(p["stock"]) : Record();
        // `add_row` places values by position, so the four nulls hold places 6 to 9 for the row
        // formulas. Without them the received quantity and the stock would move into formula
        // columns and be lost.
        rows.push_back({text(p["name"]), text(p["category"]), quantity(p["qty"]),
                        amount(p["revenue"]), amount(p["cost"]), nullptr, nullptr, nullptr, nullptr,
                        quantity(got.is_null() ? Record(0) : got), stock});
    }
    write_report_table(sheet, std::move(layout), rows);
}

void categories_sheet(XlsxSheet sheet, const Records& categories) {
    ReportTableLayout layout = table_layout({{"Kateqoriya", "", 22},
                                             {"Say", INT_FMT, 10},
                                             {"Dövriyyə", MONEY_FMT, 16},
                                             {"Maya dəyəri", MONEY_FMT, 16},
                                             {"Mənfəət", MONEY_FMT, 16},
                                             {"Marja", PCT_FMT, 10},
                                             {"Natsenka", PCT_FMT, 11},
                                             {"Dövriyyədə pay", PCT_FMT, 14}});
    // Revenue is column 3 here, so the formulas fill columns 5 to 8 and the records below supply
    // only the first four values.
    add_profit_columns(layout, 3, static_cast<int>(categories.size()));
    std::vector<std::vector<Record>> rows;
    for (const Record& c : categories)
        rows.push_back(
            {text(c["category"]), quantity(c["qty"]), amount(c["revenue"]), amount(c["cost"])});
    write_report_table(sheet, std::move(layout), rows);
}

void suppliers_sheet(XlsxSheet sheet, const Records& suppliers) {
    ReportTableLayout layout = table_layout({{"Firma", "", 26},
                                             {"Mal sayı", INT_FMT, 10},
                                             {"Say", INT_FMT, 10},
                                             {"Dövriyyə", MONEY_FMT, 16},
                                             {"Maya dəyəri", MONEY_FMT, 16},
                                             {"Mənfəət", MONEY_FMT, 16},
                                             {"Marja", PCT_FMT, 10},
                                             {"Natsenka", PCT_FMT, 11},
                                             {"Dövriyyədə pay", PCT_FMT, 14}});
    // With revenue in column 4, both the number of goods and the quantity, columns 2 and 3, are
    // summed in the totals row.
    add_profit_columns(layout, 4, static_cast<int>(suppliers.size()));
    std::vector<std::vector<Record>> rows;
    for (const Record& s : suppliers)
        rows.push_back({text(s["supplier"]), quantity(s["items"]), quantity(s["qty"]),
                        amount(s["revenue"]), amount(s["cost"])});
    write_report_table(sheet, std::move(layout), rows);
}

void cashiers_sheet(XlsxSheet sheet, const Records& cashiers) {
    ReportTableLayout layout = table_layout({{"Kassir", "", 24},
                                             {"Satış sayı", INT_FMT, 12},
                                             {"Dövriyyə", MONEY_FMT, 16},
                                             {"Endirim", MONEY_FMT, 14},
                                             {"Qaytarma sayı", INT_FMT, 14},
                                             {"Qaytarma məbləği", MONEY_FMT, 16},
                                             {"Kassir bonusu", MONEY_FMT, 14}});
    // This sheet has no ratio columns, so plain sums fit every column after the name.
    sum_all_but_first(layout);
    std::vector<std::vector<Record>> rows;
    for (const Record& c : cashiers)
        rows.push_back({text(c["cashier"]), quantity(c["sales_count"]), amount(c["revenue"]),
                        amount(c["discount"]), quantity(c["refund_count"]),
                        amount(c["refund_total"]), amount(c["cashier_bonus"])});
    write_report_table(sheet, std::move(layout), rows);
}

// The profit here is a value from the report, not a formula: the sheet has no cost column from
// which it could be computed.
void sellers_sheet(XlsxSheet sheet, const Records& sellers) {
    ReportTableLayout layout = table_layout({{"Satıcı", "", 24},
                                             {"Çek sayı", INT_FMT, 10},
                                             {"Dövriyyə", MONEY_FMT, 16},
                                             {"Endirim", MONEY_FMT, 14},
                                             {"Mənfəət", MONEY_FMT, 16},
                                             {"Satıcı bonusu", MONEY_FMT, 14},
                                             {"Qaytarma sayı", INT_FMT, 14},
                                             {"Qaytarma məbləği", MONEY_FMT, 16}});
    sum_all_but_first(layout);
    std::vector<std::vector<Record>> rows;
    for (const Record& s : sellers)
        rows.push_back({text(s["seller"]), quantity(s["sales_count"]), amount(s["revenue"]),
                        amount(s["discount"]), amount(s["profit"]), amount(s["bonus"]),
                        quantity(s["refund_count"]), amount(s["refund_total"])});
    write_report_table(sheet, std::move(layout), rows);
}

void hours_sheet(XlsxSheet sheet, const Records& hours) {
    ReportTableLayout layout =
        table_layout({{"Saat", "", 10}, {"Satış sayı", INT_FMT, 12}, {"Dövriyyə", MONEY_FMT, 16}});
    sum_all_but_first(layout);
    std::vector<std::vector<Record>> rows;
    for (const Record& h : hours) {
        char label[16];
        // The hour is padded to two digits, so 9 becomes "09:00". It goes in as text, so the
        // spreadsheet treats it as a label and not as a time. The buffer has room for the longest
        // possible int with ":00" and the end mark.
        std::snprintf(label, sizeof label, "%02d:00", static_cast<int>(number_of(h["hour"])));
        rows.push_back({std::string(label), quantity(h["sales_count"]), amount(h["revenue"])});
    }
    write_report_table(sheet, std::move(layout), rows);
}

// ---------------------------------------------------------------- the sales sheet

// One sale of the sales sheet while its lines are read: its cells and its goods text.
struct SaleRow {
    // The id exactly as stored, used to notice when the query moves on to the next sale. The copy
    // shown in `cells` is in upper case and would not do for that comparison.
    std::string id;
    std::vector<Record> cells;
    std::string goods;
};

// Builds the first eight cells from the sale's part of the joined row; the ninth, the goods, is
// added when the sale is complete. The numbers passed to `col` are positions in the SELECT of
// `sales_sheet`, so the two must change together.
SaleRow sale_row(sqlite3_stmt* st) {
    const auto col = [st](int c) { return Database::value_at(st, c); };
    const double subtotal = money(col(4));
    const double discount = money(col(5));
    // A subtotal of zero is replaced by the sale's total. Any status other than "completed" is
    // shown as returned.
    return SaleRow{text_of(col(0)),
                   {date_cell(col(1)), pyupper(text_of(col(0))), text_of(col(2)), text_of(col(3)),
                    subtotal != 0 ? subtotal : money(col(6)), discount, money(col(6)),
                    std::string(text_of(col(7)) == "completed" ? "Tamamlanıb" : "Qaytarılıb")},
                   ""};
}

// The query gives one row per sale line, and this folds the rows of one sale into one table row.
// For sale A with two lines and then sale B, the first row starts A, the second extends its goods,
// and B's first row writes A out. Only the current sale is held in memory. The layout has neither
// totals nor row formulas.
void sales_sheet(XlsxSheet sheet, Database& db, const ReportBounds& a) {
    ReportTable table(sheet, table_layout({{"Tarix", DATETIME_FMT, 17},
                                           {"Çek №", "", 15},
                                           {"Kassir", "", 20},
                                           {"Ödəniş", "", 10},
                                           {"Ara cəm", MONEY_FMT, 14},
                                           {"Endirim", MONEY_FMT, 12},
                                           {"Yekun", MONEY_FMT, 14},
                                           {"Status", "", 12},
                                           {"Məhsullar", "", 60}}));
    SaleRow current;
    bool any = false;
    const auto flush = [&] {
        // Nothing has been collected before the first row, or when the period has no sales, so no
        // empty row is written.
        if (!any) return;
        // The goods text is complete only now and has to be the last cell, under the ninth title.
        // This changes `current`, so each sale may be flushed only once.
        current.cells.push_back(current.goods);
        table.add_row(current.cells);
    };
    // Oldest sale first, each followed by its lines in their stored order.
    db.each_row(
        "SELECT s.id, s.created_at, s.cashier, s.payment_method, s.subtotal, s.discount, s.total, "
        "s.status, i.name, i.quantity, i.id FROM sales s LEFT JOIN sale_items i ON i.sale_id = "
        "s.id "
        "WHERE s.created_at >= ? AND s.created_at < ? ORDER BY s.created_at, s.rowid, i.id",
        a.params(), [&](sqlite3_stmt* st) {
            const std::string id = text_of(Database::value_at(st, 0));
            // Comparing with the previous id is enough because the ordering by time and then rowid
            // keeps the lines of a sale together, even when two sales share the same second. The
            // old sale must be flushed before `current` is overwritten.
            if (!any || id != current.id) {
                flush();
                current = sale_row(st);
                any = true;
            }
            // The LEFT JOIN returns such a sale once, with the line's columns null. It has already
            // been started above, so it still gets its row, with an empty goods cell.
            if (Database::value_at(st, 10).is_null()) return;  // a sale without lines
            if (!current.goods.empty()) current.goods += ", ";
            current.goods += text_of(Database::value_at(st, 8)) + " ×" +
                             py_float_str(number_of(Database::value_at(st, 9)));
        });
    // No later row follows the last sale to push it out, so it is written here. This has to come
    // before `finish`, which takes the filter's range from the rows added so far.
    flush();
    table.finish();
}

// ---------------------------------------------------------------- the summary sheet

CellLook font_look(double size, bool bold = false) {
    CellLook l;
    l.font = "Arial";
    l.size = size;
    l.bold = bold;
    return l;
}

// "01.05.2024 — 31.05.2024": the first day and the last day, one second before the end.
std::string period_text(const ReportBounds& a, const Record& label) {
    // A label from the caller replaces the computed dates altogether.
    if (!text_of(label).empty()) return text_of(label);
    // The end bound is exclusive, as in the sales query. An end of 01.06.2024 00:00:00 less
    // 1,000,000 microseconds falls on 31.05.2024, the last day that counts. An end that can't be
    // read as a time is passed on unchanged.
    const auto end = wall_micros(a.end);
    const std::string last = end ? iso_of_wall_micros(*end - 1000000) : a.end;
    return dmy_text(a.start) + " — " + dmy_text(last);
}

// This sheet is laid out by hand, not through `ReportTable`. Its rows are written strictly from
// top to bottom, as the constant-memory mode requires.
void summary_sheet(XlsxSheet sheet, const Record& s, const std::string& period) {
    sheet.set_column_width(1, 26);
    sheet.set_column_width(2, 18);
    CellLook grey = font_look(10);
    grey.color = 0x64748B;
    CellLook note = font_look(9);
    note.italic = true;
    note.color = 0x64748B;
    sheet.write(1, 1, "Varokan — Satış hesabatı", font_look(14, true));
    sheet.write(2, 1, "Dövr: " + period, grey);
    sheet.write(3, 1, "Yaradılıb: " + format_local(now(), "%d.%m.%Y %H:%M"), grey);
    struct Line {
        const char* label;
        Record value;  // a number, or a formula text
        const char* format;
    };
    // The order fixes the sheet rows: the first line is row 5, so revenue is B9, cost B10 and
    // profit B11, the cells named in the three formulas. Adding, removing or moving a line above
    // them means changing those references too.
    const std::vector<Line> lines = {
        {"Satış sayı", quantity(s["sales_count"]), INT_FMT},
        {"Satılan məhsul (ədəd)", quantity(s["items_sold"]), INT_FMT},
        {"Ara cəm (endirimsiz)", amount(s["subtotal"]), MONEY_FMT},
        {"Endirim", amount(s["discount"]), MONEY_FMT},
        {"Dövriyyə", amount(s["revenue"]), MONEY_FMT},
        {"Maya dəyəri", amount(s["cost"]), MONEY_FMT},
        {"Mənfəət", "=B9-B10", MONEY_FMT},
        {"Marja", "=IFERROR(B11/B9,0)", PCT_FMT},
        {"Natsenka (markup)", "=IFERROR(B11/B10,0)", PCT_FMT},
        {"Nəğd", amount(s["cash"]), MONEY_FMT},
        {"Kart", amount(s["card"]), MONEY_FMT},
        {"Qaytarma sayı", quantity(s["refund_count"]), INT_FMT},
        {"Qaytarma məbləği", amount(s["refund_total"]), MONEY_FMT},
    };
    int row = 5;
    for (const Line& line : lines) {
        const std::string label = line.label;
        // Bold is chosen by comparing the label text, so renaming either of these two lines in the
        // list must be repeated here.
        CellLook look = font_look(10, label == "Dövriyyə" || label == "Mənfəət");
        look.bottom_thin = 0xCBD5E1;
        sheet.write(row, 1, label, look);
        // The number format is set only after the label has been written, so it applies to the
        // value cell alone.
        look.num_format = line.format;
        // The type of the value decides how it is written: a string is taken as a formula. A plain
        // text value in `lines` would therefore end up as a formula too.
        if (line.value.is_string())
            sheet.write_formula(row, 2, line.value.get<std::string>(), look);
        else
            sheet.write(row, 2, line.value, look);
        ++row;
    }
    // The 13 lines fill rows 5 to 17, and row 18 stays empty above the note. The row number is
    // fixed, so a longer list would run into it from the fifteenth line on.
    sheet.write(19, 1, SUMMARY_NOTE, note);
}

}  // namespace

// Each list sheet gets its figures from its own report call over the same start and end. The sales
// sheet alone reads the database directly, through the bounds computed first.
Bytes DataStore::export_report_xlsx(const Record& start, const Record& end,
                                    const Record& period_label) {
    const ReportBounds a = report_bounds(start, end);
    // Declared before the book, so it is destroyed after it on every way out, including when a
    // report or a sheet throws. The book's file thus never outlives its folder object.
    const PrivateFolder folder("varokan_book_");
    const std::string path = (folder.path() / "hesabat.xlsx").string();
    {
        // The inner block ends the book's life before the file is read back below.
        XlsxBook book(path, XlsxBook::Options{true, folder.path().string()});
        summary_sheet(book.add_sheet("Xülasə"), report_summary(start, end),
                      period_text(a, period_label));
        days_sheet(book.add_sheet("Günlər"), report_daily(start, end));
        products_sheet(book.add_sheet("Məhsullar"), report_products(start, end),
                       received_qty(start, end));
        categories_sheet(book.add_sheet("Kateqoriyalar"), report_categories(start, end));
        suppliers_sheet(book.add_sheet("Firmalar"), report_suppliers(start, end));
        cashiers_sheet(book.add_sheet("Kassirlər"), report_cashiers(start, end));
        sellers_sheet(book.add_sheet("Satıcılar"), report_seller_sales(start, end));
        hours_sheet(book.add_sheet("Saatlar"), report_hourly(start, end));
        sales_sheet(book.add_sheet("Satışlar"), conn(), a);
        // Closing must come after the last sheet and before the read, because the file is complete
        // only then.
        book.close();
    }
    // The bytes are read into the result while `folder` still exists; it is destroyed only after
    // the return value has been made.
    return Bytes{read_file_bytes(path)};
}

}  // namespace varokan
