// The example workbook of the model import: its column titles in a styled header row and
// four filled-in rows, for the shop to replace with its own models.
#include <stdexcept>

#include <xlsxwriter.h>

#include "clothing/store/geyim_store.h"

namespace varokan::clothing {

namespace {

// One example cell: a text, or a whole number when `text` is null.
struct ExampleCell {
    const char* text;
    int number;
};

constexpr ExampleCell text_cell(const char* text) { return {text, 0}; }
constexpr ExampleCell number_cell(int number) { return {nullptr, number}; }

const ExampleCell EXAMPLE_ROWS[4][9] = {
    {text_cell("Köynək Slim"), text_cell("Köynək"), text_cell("K-101"), text_cell(""), text_cell("Ağ"), text_cell("M"), number_cell(5), number_cell(20), number_cell(30)},
    {text_cell("Köynək Slim"), text_cell("Köynək"), text_cell("K-101"), text_cell(""), text_cell("Ağ"), text_cell("L"), number_cell(3), number_cell(20), number_cell(30)},
    {text_cell("Köynək Slim"), text_cell("Köynək"), text_cell("K-101"), text_cell(""), text_cell("Qara"), text_cell("M"), number_cell(4), number_cell(20), number_cell(30)},
    {text_cell("Şərf ipək"), text_cell("Şərf"), text_cell(""), text_cell(""), text_cell("Bej"), text_cell("Tək ölçü"), number_cell(10), number_cell(8), number_cell(15)},
};
const double COLUMN_WIDTHS[9] = {28, 16, 12, 14, 22, 10, 8, 13, 13};

}  // namespace

void GeyimStore::gy_xlsx_template(const std::string& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) throw std::runtime_error("Excel faylı yaradılmadı: " + path);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Modellər");
    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    format_set_font_color(head, 0xFFFFFF);
    format_set_pattern(head, LXW_PATTERN_SOLID);
    format_set_bg_color(head, 0x10B981);
    format_set_align(head, LXW_ALIGN_CENTER);
    for (lxw_col_t c = 0; c < 9; ++c) {
        worksheet_write_string(sheet, 0, c, GY_XLSX_COLS[c].c_str(), head);
        worksheet_set_column(sheet, c, c, COLUMN_WIDTHS[c], nullptr);
    }
    for (lxw_row_t r = 0; r < 4; ++r)
        for (lxw_col_t c = 0; c < 9; ++c) {
            const ExampleCell& cell = EXAMPLE_ROWS[r][c];
            if (cell.text)
                worksheet_write_string(sheet, r + 1, c, cell.text, nullptr);
            else
                worksheet_write_number(sheet, r + 1, c, cell.number, nullptr);
        }
    worksheet_freeze_panes(sheet, 1, 0);
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        throw std::runtime_error(std::string("Excel faylı yazılmadı: ") + lxw_strerror(closed));
}

}  // namespace varokan::clothing
