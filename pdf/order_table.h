// A goods table on the pages of an order: its header line (which column holds the article,
// the description, the colour, each size, the quantity, the price and the amount) and its
// lines read cell by cell under those columns.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pdf/order_words.h"
#include "pdf/page_layout.h"

namespace varokan::pdf {

struct Column {
    ColumnRole role = ColumnRole::Other;
    std::string size;             // the size label of a Size column
    std::string heading;          // the heading's words as printed
    double x0 = 0, x1 = 0;        // the header words' extent
    double left = 0, right = 0;   // the column's range: halfway to its neighbours' headers
};

struct TableHeader {
    std::vector<Column> columns;  // left to right
    int lines = 1;                // 2 when sizes or the rest of the headings stand on the next line
    bool has(ColumnRole role) const;
};

// The header a line forms, or nothing; the line after it may hold the sizes under a "Size"
// heading, or the second lines of headings printed on two ("Unit" over "Price"). A header names the article or description and the quantity or the
// sizes, with at least three kinds of column (or two with two sizes), and its known words
// make at least half of the line.
std::optional<TableHeader> read_header(const Line& line, const Line* next);

// One line of the table read under a header.
struct TableLine {
    size_t page = 0;
    Box box;
    std::string model, description, color;
    std::map<std::string, double> sizes;  // size label → quantity above 0
    std::optional<double> qty, price, amount;
    std::vector<std::string> words;       // folded, of the whole line
    bool has_number = false;              // some number stands in a column of numbers
};

TableLine read_table_line(const TableHeader& header, const Line& line, size_t page);

}  // namespace varokan::pdf
