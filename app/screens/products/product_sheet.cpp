/*
 * Writes the product list to a spreadsheet file with a sheet of goods and a sheet of import notes.
 * write_product_sheet opens the book on a temporary path, lets write_products and then write_notes
 * add their sheets, and closes it before the file takes its final name. For each product the row
 * passes through product_cells, which decides whether a value is a number or a text. Titles,
 * cells, number formats and widths are matched by position alone, so a column must be added, moved
 * or removed in all of them together.
 */
#include "app/screens/products/product_sheet.h"

#include <algorithm>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/product_fields.h"
#include "store/product_sheet.h"
#include "store/xlsx_writer.h"

namespace varokan::app {

namespace {

// Widths of columns A to O; P keeps the spreadsheet's own.
constexpr double WIDTHS[] = {16, 34, 18, 8, 12, 12, 9, 10, 10, 10, 10, 10, 9, 30, 12};

// Each entry fills one row of the notes sheet, so the last sentence is split over two entries and
// the second is indented to read on.
const char* const NOTES[] = {
    "İdxal qaydası:",
    "• Mal barkoda görə, barkod yoxdursa ada görə tapılır — tapılsa yenilənir, tapılmasa yaradılır.",
    "• \"Çəki malı\", \"Tez seçim\", \"Endirimdə\" sütunlarına bəli / xeyr yazın.",
    "• \"Stok\" sütunu malın stokunu birbaşa DƏYİŞMİR. İdxal zamanı \"İlkin qalıq\" seçilsə,",
    "  stok sütunundakı miqdar üçün avtomatik mal qəbulu qaiməsi yaradılır."};

// A flag: set when present and not zero; `missing_set` for a key the record lacks.
std::string yn(const Record& p, const char* key, bool missing_set) {
    // Only a missing or null value takes the default. A stored 0 gives "" even where `missing_set`
    // is true.
    const Record& v = member(p, key);
    if (v.is_null()) return missing_set ? "bəli" : "";
    // truth_of supplies the fallback, so a value that cannot be read as a number is still judged
    // by whether it counts as true.
    return number_of(v, truth_of(v) ? 1.0 : 0.0) != 0 ? "bəli" : "";
}

// The codes "111" and "222" give "111, 222"; no codes give an empty text.
std::string joined(const Texts& codes) {
    std::string out;
    for (const std::string& c : codes) out += (out.empty() ? "" : ", ") + c;
    return out;
}

// What a cell holds: a number, or a text (always a text cell, never a formula).
struct Cell {
    bool number = false;
    double value = 0;
    std::string text;
};
// A missing number becomes a written 0, not an empty cell.
Cell num(const Record& v) { return Cell{true, number_of(v, 0.0), ""}; }
Cell txt(std::string s) { return Cell{false, 0, std::move(s)}; }

// The order must follow product_sheet_titles and the formats in write_products. Barcode and PLU go
// out as texts so that "00123" keeps its zeros. A product lacking the discount or bonus flag is
// written as taking part, one lacking the weighed or quick flag as not. A wholesale price of 0
// leaves the cell empty.
std::vector<Cell> product_cells(const Record& p) {
    const double wholesale = number_of(member(p, "wholesale_price"), 0.0);
    const Record& vat = member(p, "vat_eligible");
    return {txt(text_of(member(p, "barcode"))),
            txt(text_of(member(p, "name"))),
            txt(text_of(member(p, "category"))),
            txt(text_of(member(p, "unit"))),
            num(member(p, "cost")),
            num(member(p, "price")),
            num(member(p, "min_stock")),
            txt(yn(p, "weighed", false)),
            txt(yn(p, "quick", false)),
            txt(yn(p, "discount_eligible", true)),
            txt(yn(p, "bonus_eligible", true)),
            num(member(p, "stock")),
            txt(text_of(member(p, "plu"))),
            txt(joined(alt_codes(p))),
            wholesale != 0 ? num(wholesale) : txt(""),
            txt(vat.is_null() || truth_of(vat) ? "18%" : "ƏDV-siz")};
}

// Sorts pointers, so the records are neither copied nor moved. Case is kept, so "Z" comes before
// "a", unlike the reading order of the table on screen. Products equal in both texts stay in list
// order.
std::vector<const Record*> sorted_by_category_and_name(const Records& products) {
    std::vector<const Record*> out;
    out.reserve(products.size());
    for (const Record& p : products) out.push_back(&p);
    // Plain texts by code point (UTF-8 bytes compare so), case kept.
    std::stable_sort(out.begin(), out.end(), [](const Record* a, const Record* b) {
        const std::string ca = text_of(member(*a, "category")), cb = text_of(member(*b, "category"));
        if (ca != cb) return ca < cb;
        return text_of(member(*a, "name")) < text_of(member(*b, "name"));
    });
    return out;
}

// A null format leaves the number format that CellLook starts with.
CellLook data_look(const char* num_format) {
    CellLook l;
    l.font = "Arial";
    l.size = 10;
    if (num_format) l.num_format = num_format;
    return l;
}

// Titles take row 1 and products start at row 2. `looks` is indexed by cell, so product_cells must
// not return more cells than it has entries.
void write_products(XlsxBook& book, const Records& products) {
    XlsxSheet sheet = book.add_sheet("Mallar");
    CellLook title = data_look(nullptr);
    title.bold = true;
    title.color = 0xFFFFFF;
    title.fill = 0x10B981;
    title.center = true;
    const CellLook plain = data_look(nullptr), as_text = data_look("@"), money = data_look("#,##0.00");
    // The number format of each column (A..P).
    const CellLook* const looks[] = {&as_text, &plain, &plain, &plain, &money, &money, &plain, &plain,
                                     &plain,   &plain, &plain, &plain, &as_text, &as_text, &money, &plain};
    const Texts& titles = product_sheet_titles();
    for (size_t c = 0; c < titles.size(); ++c) sheet.write(1, static_cast<int>(c) + 1, titles[c], title);
    int row = 2;
    for (const Record* p : sorted_by_category_and_name(products)) {
        // The type of the Record made from each cell decides what is written: a double for
        // numbers, a string for everything else, even if the text consists of digits.
        const std::vector<Cell> cells = product_cells(*p);
        for (size_t c = 0; c < cells.size(); ++c)
            sheet.write(row, static_cast<int>(c) + 1, cells[c].number ? Record(cells[c].value) : Record(cells[c].text),
                        *looks[c]);
        ++row;
    }
    for (size_t c = 0; c < std::size(WIDTHS); ++c) sheet.set_column_width(static_cast<int>(c) + 1, WIDTHS[c]);
    sheet.freeze_at(2, 1);
}

void write_notes(XlsxBook& book) {
    XlsxSheet notes = book.add_sheet("Qeyd");
    for (size_t r = 0; r < std::size(NOTES); ++r) notes.write(static_cast<int>(r) + 1, 1, NOTES[r]);
    notes.set_column_width(1, 100);
}

}  // namespace

// The import reads the same titles back: one list serves both directions.
const Texts& product_sheet_titles() { return PRODUCT_XLSX_COLS; }

// The book must be opened on `temp`, not on `path`, and closed inside the callback, so that the
// file is complete when the callback returns. The result is the size of the list, as no product is
// skipped.
int64_t write_product_sheet(const Records& products, const std::string& path) {
    write_through_temp(path, [&products](const std::string& temp) {
        XlsxBook book(temp);
        write_products(book, products);
        write_notes(book);
        book.close();
    });
    return static_cast<int64_t>(products.size());
}

}  // namespace varokan::app
