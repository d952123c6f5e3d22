#include "app/screens/receiving/invoice_import/column_choice.h"

#include <algorithm>

#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr std::size_t MEASURED_ROWS = 200;
constexpr std::size_t TITLE_CHARS = 24;

// A title cell that says nothing: empty, blank or the number zero.
bool says_nothing(const CellValue& c) {
    switch (c.kind) {
        case CellValue::Kind::Empty:
            return true;
        case CellValue::Kind::Integer:
        case CellValue::Kind::Truth:
            return c.integer == 0;
        case CellValue::Kind::Decimal:
            return c.number == 0;
        default:
            return c.as_text().empty();
    }
}

bool has_menu(const std::string& key) {
    for (const MenuField& f : invoice_menu_fields())
        if (key == f.key) return true;
    return false;
}

}  // namespace

const std::vector<MenuField>& invoice_menu_fields() {
    static const std::vector<MenuField> fields{{"name", "Malın adı"},
                                               {"barcode", "Barkod"},
                                               {"qty", "Say"},
                                               {"cost", "Alış qiyməti"},
                                               {"sum", "Məbləğ"}};
    return fields;
}

std::string column_letters(std::size_t j) {
    std::string out;
    for (std::size_t n = j + 1; n > 0; n = (n - 1) / 26)
        out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    return out;
}

std::size_t offered_width(const std::vector<SheetRow>& rows) {
    std::size_t width = 0;
    const std::size_t n = std::min(rows.size(), MEASURED_ROWS);
    for (std::size_t i = 0; i < n; ++i) width = std::max(width, rows[i].size());
    return width;
}

ColumnChoice::ColumnChoice(const std::vector<SheetRow>& rows, const InvoiceColumns& guess)
    : header_(guess.header), cols_(guess.cols) {
    const std::size_t width = offered_width(rows);
    titles_.push_back(NO_COLUMN);
    for (std::size_t j = 0; j < width; ++j) letters_.push_back(column_letters(j));
    for (std::size_t j = 0; j < width; ++j) titles_.push_back(col_title(j, rows));
}

std::string ColumnChoice::col_title(std::size_t j, const std::vector<SheetRow>& rows) const {
    const std::string& letters = letters_.at(j);
    if (!header_ || *header_ >= rows.size()) return letters;
    const SheetRow& head = rows[*header_];
    if (j >= head.size() || says_nothing(head[j])) return letters;
    const std::string text = trim(head[j].as_text());
    if (text.empty()) return letters;
    return letters + ": " + cut_chars(text, TITLE_CHARS);
}

std::string ColumnChoice::first_entry(const std::string& key) const {
    const auto at = cols_.find(key);
    if (at == cols_.end() || at->second + 1 >= titles_.size()) return NO_COLUMN;
    return titles_[at->second + 1];
}

InvoiceColumnMap ColumnChoice::cur_cols(const std::map<std::string, std::string>& shown) const {
    InvoiceColumnMap out;
    for (const auto& [key, col] : cols_)
        if (!has_menu(key)) out[key] = col;
    for (const MenuField& f : invoice_menu_fields()) {
        const auto entry = shown.find(f.key);
        if (entry == shown.end() || entry->second == NO_COLUMN) continue;
        const auto at = std::find(titles_.begin(), titles_.end(), entry->second);
        if (at != titles_.end() && at != titles_.begin())
            out[f.key] = static_cast<std::size_t>(at - titles_.begin()) - 1;
    }
    return out;
}

}  // namespace varokan::app
