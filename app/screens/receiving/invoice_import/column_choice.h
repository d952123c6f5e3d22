// The columns an invoice table offers in the import window's five column menus: their
// sheet letters (A, B, ... Z, AA, ...), their titles ("B: Malın adı"), the entry each menu
// shows first, and the column map the menus stand for now. No window is needed.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/invoice_reader.h"

namespace varokan::app {

// The entry of a menu that gives its field no column.
inline constexpr const char* NO_COLUMN = "—";

// The fields the user chooses a column for, in menu order, with their captions.
struct MenuField {
    const char* key;
    const char* caption;
};
const std::vector<MenuField>& invoice_menu_fields();

// The spreadsheet's name of column `j` (0 is "A", 26 is "AA", 702 is "AAA").
std::string column_letters(std::size_t j);

// The number of columns offered: the most cells of any of the first 200 rows.
std::size_t offered_width(const std::vector<SheetRow>& rows);

class ColumnChoice {
  public:
    ColumnChoice(const std::vector<SheetRow>& rows, const InvoiceColumns& guess);

    std::size_t width() const { return letters_.size(); }
    const std::vector<std::string>& letters() const { return letters_; }
    // NO_COLUMN first, then the title of each column; the title of column j stands at j + 1.
    const std::vector<std::string>& titles() const { return titles_; }
    std::optional<std::size_t> header() const { return header_; }
    const InvoiceColumnMap& guessed() const { return cols_; }

    // The letters alone, or the letters, ": " and the first 24 characters of the title
    // row's trimmed cell.
    std::string col_title(std::size_t j, const std::vector<SheetRow>& rows) const;
    // The entry a field's menu shows first: its guessed column's title, else NO_COLUMN.
    std::string first_entry(const std::string& key) const;
    // The map the menus stand for: the guessed columns of the fields without a menu, and
    // each menu field at the column its entry names (none for NO_COLUMN). `shown` maps a
    // menu field to the entry its menu shows.
    InvoiceColumnMap cur_cols(const std::map<std::string, std::string>& shown) const;

  private:
    std::optional<std::size_t> header_;
    InvoiceColumnMap cols_;
    std::vector<std::string> letters_;
    std::vector<std::string> titles_;
};

}  // namespace varokan::app
