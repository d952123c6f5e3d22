// The example workbook of the model import: its column titles in a styled header row and
// four filled-in rows, for the shop to replace with its own models.
#include "clothing/store/geyim_store.h"
#include "store/xlsx_writer.h"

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
    XlsxBook book(path);
    XlsxSheet sheet = book.add_sheet("Modellər");
    CellLook head;
    head.bold = true;
    head.color = 0xFFFFFF;
    head.fill = 0x10B981;
    head.center = true;
    for (int c = 0; c < 9; ++c) {
        sheet.write(1, c + 1, GY_XLSX_COLS[static_cast<size_t>(c)], head);
        sheet.set_column_width(c + 1, COLUMN_WIDTHS[c]);
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 9; ++c) {
            const ExampleCell& cell = EXAMPLE_ROWS[r][c];
            sheet.write(r + 2, c + 1, cell.text ? Record(cell.text) : Record(cell.number));
        }
    sheet.freeze_at(2, 1);
    book.close();
}

}  // namespace varokan::clothing
