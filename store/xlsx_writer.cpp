// The workbook writer over libxlsxwriter: sheets, cells and the formats of their looks.
#include "store/xlsx_writer.h"

#include <xlsxwriter.h>

#include <map>
#include <vector>

namespace varokan {

namespace {

// The looks compare by all their fields, so that one format serves each distinct look.
auto look_key(const CellLook& l) {
    // make_tuple copies the fields, so a key kept in the map does not depend on the caller's look.
    // A field added to CellLook has to be added here as well, or two looks that differ only in it
    // would share one format.
    return std::make_tuple(l.font, l.size, l.bold, l.italic, l.color, l.fill, l.bottom_thin, l.center, l.vcenter,
                           l.wrap, l.num_format);
}
using LookKey = decltype(look_key(CellLook{}));

// Turns a row counted from 1 into the library's row counted from 0: row 1 becomes 0 and
// LXW_ROW_MAX becomes the last index. The range is checked before the cast because the target type
// is unsigned and row 0 would wrap to a huge number.
lxw_row_t row_of(int row) {
    if (row < 1 || row > static_cast<int>(LXW_ROW_MAX)) throw XlsxWriteError("Excel sətri cədvəldən kənardadır");
    return static_cast<lxw_row_t>(row - 1);
}
lxw_col_t col_of(int col) {
    if (col < 1 || col > static_cast<int>(LXW_COL_MAX)) throw XlsxWriteError("Excel sütunu cədvəldən kənardadır");
    return static_cast<lxw_col_t>(col - 1);
}

}  // namespace

// Letters are digits 1 to 26 with no zero, hence the n - 1 in both places. For 28, 27 % 26 = 1
// gives B, then n = 27 / 26 = 1 gives A in front of it: AB. Zero or a negative column gives an
// empty string.
std::string column_letter(int col) {
    std::string out;
    for (int n = col; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    return out;
}

struct XlsxBook::Impl {
    // Null once `close` has run, which tells the destructor that nothing is left to close.
    lxw_workbook* book = nullptr;
    // The formats belong to the workbook and are freed with it; the map only points at them.
    std::map<LookKey, lxw_format*> formats;
    lxw_format* plain = nullptr;
};

XlsxBook::XlsxBook(const std::string& path) : XlsxBook(path, Options{}) {}

XlsxBook::XlsxBook(const std::string& path, const Options& options) : impl_(std::make_unique<Impl>()) {
    lxw_workbook_options opts{};
    opts.constant_memory = options.constant_memory ? LXW_TRUE : LXW_FALSE;
    // The C struct takes a non-const char*, hence the cast; null leaves the choice of directory to
    // the library.
    opts.tmpdir = options.temp_dir.empty() ? nullptr : const_cast<char*>(options.temp_dir.c_str());
    impl_->book = workbook_new_opt(path.c_str(), &opts);
    if (!impl_->book) throw XlsxWriteError("Excel faylı yaradıla bilmədi");
}

XlsxBook::~XlsxBook() {
    // workbook_close is also the call that frees the workbook, so an open book is still written
    // out here. The result is ignored because a destructor must not throw.
    if (impl_->book) workbook_close(impl_->book);
}

XlsxSheet XlsxBook::add_sheet(const std::string& title) {
    lxw_worksheet* sheet = workbook_add_worksheet(impl_->book, title.empty() ? nullptr : title.c_str());
    if (!sheet) throw XlsxWriteError("Excel vərəqi yaradıla bilmədi: " + title);
    return XlsxSheet(*this, sheet);
}

void XlsxBook::close() {
    lxw_workbook* book = impl_->book;
    // Cleared before the call because workbook_close frees the workbook even when it fails; if
    // `check` then throws, the destructor must not close it again.
    impl_->book = nullptr;
    check(workbook_close(book), "Excel faylı yazılmadı");
}

void XlsxBook::check(int err, const char* what) {
    if (err != LXW_NO_ERROR) throw XlsxWriteError(std::string(what) + ": " + lxw_strerror(static_cast<lxw_error>(err)));
}

void* XlsxBook::format_of(const CellLook& look) {
    const LookKey key = look_key(look);
    // A null format means the spreadsheet's default, so a default look takes up no entry.
    if (key == look_key(CellLook{})) return nullptr;
    // One lookup both finds and reserves: an existing key returns its format at once, a new one
    // holds null until the format below is filled in.
    auto [it, added] = impl_->formats.emplace(key, nullptr);
    if (!added) return it->second;
    lxw_format* f = workbook_add_format(impl_->book);
    if (!look.font.empty()) format_set_font_name(f, look.font.c_str());
    if (look.size > 0) format_set_font_size(f, look.size);
    if (look.bold) format_set_bold(f);
    if (look.italic) format_set_italic(f);
    if (look.color) format_set_font_color(f, *look.color);
    if (look.fill) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, *look.fill);
    }
    if (look.bottom_thin) {
        format_set_bottom(f, LXW_BORDER_THIN);
        format_set_bottom_color(f, *look.bottom_thin);
    }
    if (look.center) format_set_align(f, LXW_ALIGN_CENTER);
    // Horizontal and vertical alignment are kept apart in the format, so this second call does not
    // undo the centring above.
    if (look.vcenter) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (look.wrap) format_set_text_wrap(f);
    if (!look.num_format.empty()) format_set_num_format(f, look.num_format.c_str());
    it->second = f;
    return f;
}

void XlsxSheet::write(int row, int col, const Record& value, const CellLook& look) {
    auto* sheet = static_cast<lxw_worksheet*>(sheet_);
    auto* format = static_cast<lxw_format*>(book_->format_of(look));
    const lxw_row_t r = row_of(row);
    const lxw_col_t c = col_of(col);
    lxw_error err;
    if (value.is_number())
        err = worksheet_write_number(sheet, r, c, value.get<double>(), format);
    else if (value.is_null() || (value.is_string() && value.get<std::string>().empty()))
        err = format ? worksheet_write_blank(sheet, r, c, format) : LXW_NO_ERROR;
    else
        err = worksheet_write_string(sheet, r, c, text_of(value).c_str(), format);
    book_->check(err, "Excel xanası yazılmadı");
}

void XlsxSheet::write_formula(int row, int col, const std::string& formula, const CellLook& look) {
    // The library computes nothing: it stores 0 as the result, and the spreadsheet program
    // calculates the formula when it opens the file.
    book_->check(worksheet_write_formula(static_cast<lxw_worksheet*>(sheet_), row_of(row), col_of(col),
                                         formula.c_str(), static_cast<lxw_format*>(book_->format_of(look))),
                 "Excel düsturu yazılmadı");
}

void XlsxSheet::set_row_height(int row, double points) {
    book_->check(worksheet_set_row(static_cast<lxw_worksheet*>(sheet_), row_of(row), points, nullptr),
                 "Excel sətrinin hündürlüyü yazılmadı");
}

void XlsxSheet::set_column_width(int col, double width) {
    const lxw_col_t c = col_of(col);
    book_->check(worksheet_set_column(static_cast<lxw_worksheet*>(sheet_), c, c, width, nullptr),
                 "Excel sütununun eni yazılmadı");
}

void XlsxSheet::freeze_at(int row, int col) {
    // The position names the first cell that scrolls: freeze_at(2, 1) becomes (1, 0), which holds
    // the top row and no column.
    worksheet_freeze_panes(static_cast<lxw_worksheet*>(sheet_), row_of(row), col_of(col));
}

void XlsxSheet::autofilter(int first_row, int first_col, int last_row, int last_col) {
    book_->check(worksheet_autofilter(static_cast<lxw_worksheet*>(sheet_), row_of(first_row), col_of(first_col),
                                      row_of(last_row), col_of(last_col)),
                 "Excel süzgəci yazılmadı");
}

}  // namespace varokan
