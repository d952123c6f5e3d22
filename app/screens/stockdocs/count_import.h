// Reading a counted spreadsheet into a stocktake: the header row found among the first 30
// rows of each sheet by its column names (Azerbaijani, Russian and English synonyms), each
// data row matched to a product by barcode, else by name, and its count set on the
// product's line; rows that name no product are gathered to offer their creation. Two rows
// naming one missing product make one entry (the later count wins), so that one product
// is created, not two.
//
// Pure functions over the sheets, the product list and the lines; any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"
#include "store/sheet_reader.h"

namespace varokan::app {

// The header row: its sheet, its row and the column of each field found ("barcode",
// "name", "qty", "price", "cost").
struct CountHeader {
    std::size_t sheet = 0;
    std::size_t row = 0;
    std::map<std::string, std::size_t> cols;
};
std::optional<CountHeader> find_count_header(const std::vector<Sheet>& sheets);

struct MissingEntry {
    std::string name;
    std::string code;
    double qty = 0;
    double price = 0;
    double cost = 0;
};

struct CountApplied {
    int ok = 0;   // rows applied to products of the catalogue
    int bad = 0;  // rows whose count was unreadable or negative
    std::vector<MissingEntry> missing;
};

// Applies the data rows under the header to `lines` (a stocktake's lines, changed in
// place: counts set, lines appended for products not on the document yet).
CountApplied apply_count_rows(const Sheet& sheet, const CountHeader& header,
                              const Records& products, Records& lines);

// The question that offers to create the missing products that have a name.
std::string create_question(const std::vector<MissingEntry>& named);
// The closing summary.
std::string import_summary(int ok, int created, int bad, const std::vector<MissingEntry>& missing);
// The record of a product made from a missing entry.
Record product_from_entry(const MissingEntry& e);

}  // namespace varokan::app
