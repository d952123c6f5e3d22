// A report table, written top to bottom so that the constant-memory mode can stream it.
#include "store/report_table.h"

#include <algorithm>

namespace varokan {

const ReportLooks& report_looks() {
    static const ReportLooks looks = [] {
        ReportLooks l;
        l.header.font = l.data.font = l.totals.font = "Arial";
        l.header.size = l.data.size = l.totals.size = 10;
        l.header.bold = l.totals.bold = true;
        l.header.color = 0xFFFFFF;
        l.header.fill = 0x10B981;
        l.header.center = l.header.vcenter = l.header.wrap = true;
        l.data.bottom_thin = 0xCBD5E1;
        l.totals.fill = 0xE2E8F0;
        return l;
    }();
    return looks;
}

namespace {

constexpr double HEADER_HEIGHT = 30;

CellLook with_format(CellLook look, const std::map<int, std::string>& formats, int col) {
    const auto f = formats.find(col);
    if (f != formats.end()) look.num_format = f->second;
    return look;
}

}  // namespace

ReportTable::ReportTable(XlsxSheet& sheet, ReportTableLayout layout)
    : sheet_(sheet), layout_(std::move(layout)), row_(layout_.first_row) {
    for (size_t c = 0; c < layout_.headers.size(); ++c)
        sheet_.write(layout_.first_row, static_cast<int>(c) + 1, layout_.headers[c],
                     report_looks().header);
    sheet_.set_row_height(layout_.first_row, HEADER_HEIGHT);
    // Widths go before the rows: the constant-memory mode takes them at any time, and so
    // nothing has to wait for the end of a long list.
    for (size_t c = 0; c < layout_.widths.size(); ++c)
        sheet_.set_column_width(static_cast<int>(c) + 1, layout_.widths[c]);
}

void ReportTable::write_cell(int row, int col, const Record* value,
                             const std::function<std::string(int)>* formula) {
    const CellLook look = with_format(report_looks().data, layout_.formats, col);
    if (formula)
        sheet_.write_formula(row, col, (*formula)(row), look);
    else
        sheet_.write(row, col, *value, look);
}

void ReportTable::add_row(const std::vector<Record>& values) {
    ++row_;
    // Cells left to right; a row formula takes the place of the value of its column.
    int last = static_cast<int>(values.size());
    if (!layout_.row_formulas.empty()) last = std::max(last, layout_.row_formulas.rbegin()->first);
    for (int col = 1; col <= last; ++col) {
        const auto f = layout_.row_formulas.find(col);
        if (f != layout_.row_formulas.end())
            write_cell(row_, col, nullptr, &f->second);
        else if (col <= static_cast<int>(values.size()))
            write_cell(row_, col, &values[static_cast<size_t>(col - 1)], nullptr);
    }
}

std::pair<int, int> ReportTable::finish() {
    const int first = layout_.first_row + 1;
    const int last = std::max(row_, first);
    const bool any = row_ > layout_.first_row;
    const int width = static_cast<int>(layout_.headers.size());
    // The filter before the totals row: the constant-memory mode takes a range only while
    // its last row is the row being written.
    if (any && width > 0) sheet_.autofilter(layout_.first_row, 1, last, width);
    if (any && !layout_.totals.empty()) {
        const int tr = last + 1;
        // Cells left to right: the label, the bold fill over the table's width, the totals.
        const int end = std::max(width, layout_.totals.rbegin()->first);
        for (int col = 1; col <= end; ++col) {
            const CellLook look = col <= width
                                      ? with_format(report_looks().totals, layout_.formats, col)
                                      : with_format(CellLook{}, layout_.formats, col);
            const auto t = layout_.totals.find(col);
            if (t == layout_.totals.end()) {
                sheet_.write(tr, col, col == 1 ? Record("CƏMİ") : Record(),
                             col <= width ? report_looks().totals : look);
                continue;
            }
            const std::string letter = column_letter(col);
            const std::string formula = t->second.formula
                                            ? t->second.formula(first, last, tr)
                                            : "=SUM(" + letter + std::to_string(first) + ":" +
                                                  letter + std::to_string(last) + ")";
            sheet_.write_formula(tr, col, formula, look);
        }
    }
    sheet_.freeze_at(first, 1);
    return {first, last};
}

std::pair<int, int> write_report_table(XlsxSheet& sheet, ReportTableLayout layout,
                                       const std::vector<std::vector<Record>>& rows) {
    ReportTable table(sheet, std::move(layout));
    for (const std::vector<Record>& r : rows) table.add_row(r);
    return table.finish();
}

}  // namespace varokan
