#include "app/screens/products/product_sheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/product_fields.h"
#include "store/product_sheet.h"

namespace varokan::app {

namespace {

// Widths of columns A to O; P keeps the spreadsheet's own.
constexpr double WIDTHS[] = {16, 34, 18, 8, 12, 12, 9, 10, 10, 10, 10, 10, 9, 30, 12};

const char* const NOTES[] = {
    "İdxal qaydası:",
    "• Mal barkoda görə, barkod yoxdursa ada görə tapılır — tapılsa yenilənir, tapılmasa yaradılır.",
    "• \"Çəki malı\", \"Tez seçim\", \"Endirimdə\" sütunlarına bəli / xeyr yazın.",
    "• \"Stok\" sütunu malın stokunu birbaşa DƏYİŞMİR. İdxal zamanı \"İlkin qalıq\" seçilsə,",
    "  stok sütunundakı miqdar üçün avtomatik mal qəbulu qaiməsi yaradılır."};

// A flag: set when present and not zero; `missing_set` for a key the record lacks.
std::string yn(const Record& p, const char* key, bool missing_set) {
    const Record& v = member(p, key);
    if (v.is_null()) return missing_set ? "bəli" : "";
    return number_of(v, truth_of(v) ? 1.0 : 0.0) != 0 ? "bəli" : "";
}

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
Cell num(const Record& v) { return Cell{true, number_of(v, 0.0), ""}; }
Cell txt(std::string s) { return Cell{false, 0, std::move(s)}; }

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

class Book {
  public:
    explicit Book(const std::string& path) : book_(workbook_new(path.c_str())) {
        if (!book_) throw std::runtime_error("Excel faylı yaradıla bilmədi");
    }
    ~Book() {
        if (book_) workbook_close(book_);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;
    lxw_workbook* get() const { return book_; }
    void check(lxw_error err) {
        if (err && !err_) err_ = err;
    }
    void close() {
        const lxw_error closed = workbook_close(book_);
        book_ = nullptr;
        check(closed);
        if (err_) throw std::runtime_error(lxw_strerror(err_));
    }

  private:
    lxw_workbook* book_;
    lxw_error err_ = LXW_NO_ERROR;
};

lxw_format* data_format(lxw_workbook* book, const char* num_format) {
    lxw_format* f = workbook_add_format(book);
    format_set_font_name(f, "Arial");
    format_set_font_size(f, 10);
    if (num_format) format_set_num_format(f, num_format);
    return f;
}

void write_products(Book& book, const Records& products) {
    lxw_workbook* wb = book.get();
    lxw_worksheet* sheet = workbook_add_worksheet(wb, "Mallar");
    lxw_format* title = workbook_add_format(wb);
    format_set_font_name(title, "Arial");
    format_set_font_size(title, 10);
    format_set_bold(title);
    format_set_font_color(title, 0xFFFFFF);
    format_set_pattern(title, LXW_PATTERN_SOLID);
    format_set_bg_color(title, 0x10B981);
    format_set_align(title, LXW_ALIGN_CENTER);
    lxw_format* plain = data_format(wb, nullptr);
    lxw_format* as_text = data_format(wb, "@");
    lxw_format* money = data_format(wb, "#,##0.00");
    // The number format of each column (A..P).
    lxw_format* const formats[] = {as_text, plain, plain, plain, money, money, plain, plain,
                                   plain,   plain, plain, plain, as_text, as_text, money, plain};
    const Texts& titles = product_sheet_titles();
    for (size_t c = 0; c < titles.size(); ++c)
        book.check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), titles[c].c_str(), title));
    lxw_row_t row = 1;
    for (const Record* p : sorted_by_category_and_name(products)) {
        const std::vector<Cell> cells = product_cells(*p);
        for (size_t c = 0; c < cells.size(); ++c) {
            const auto col = static_cast<lxw_col_t>(c);
            if (cells[c].number)
                book.check(worksheet_write_number(sheet, row, col, cells[c].value, formats[c]));
            else if (cells[c].text.empty())
                book.check(worksheet_write_blank(sheet, row, col, formats[c]));
            else
                book.check(worksheet_write_string(sheet, row, col, cells[c].text.c_str(), formats[c]));
        }
        ++row;
    }
    for (size_t c = 0; c < std::size(WIDTHS); ++c)
        book.check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                        WIDTHS[c], nullptr));
    worksheet_freeze_panes(sheet, 1, 0);
}

void write_notes(Book& book) {
    lxw_worksheet* notes = workbook_add_worksheet(book.get(), "Qeyd");
    for (size_t r = 0; r < std::size(NOTES); ++r)
        book.check(worksheet_write_string(notes, static_cast<lxw_row_t>(r), 0, NOTES[r], nullptr));
    book.check(worksheet_set_column(notes, 0, 0, 100, nullptr));
}

}  // namespace

// The import reads the same titles back: one list serves both directions.
const Texts& product_sheet_titles() { return PRODUCT_XLSX_COLS; }

int64_t write_product_sheet(const Records& products, const std::string& path) {
    write_through_temp(path, [&products](const std::string& temp) {
        Book book(temp);
        write_products(book, products);
        write_notes(book);
        book.close();
    });
    return static_cast<int64_t>(products.size());
}

}  // namespace varokan::app
