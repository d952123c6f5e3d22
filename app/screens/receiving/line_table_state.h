// What the receipt's line table keeps between builds of the receiving screen: the cell
// cursor and the blank rows with the one waiting for a product. The receiving state holds
// it, so it lives as long as the window. (An edition changes a row's values through its
// receiving screen's `_recv_vals_edition`.)
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

struct ReceivingLine;

// The marked cell: the row id of its line and its column code; an empty key marks none.
struct CellCursor {
    std::string key;
    std::string col;
};

// A place held in the table below the line `after` (its key) for a product still to come.
struct BlankRow {
    int id = 0;  // 1 or more, unique among the blank rows
    std::string after;
};

// The blank row whose product search was opened, and the keys of the lines at that time:
// lines that join the receipt afterwards take the blank row's place.
struct BlankPending {
    int id = 0;
    std::set<std::string> keys;
};

// What the table shows for one line: the ten cells, the colour tags (none, or one of
// "ok", "lo", "bad"), the line's cost total (none for a line whose numbers do not fit
// together) and its sale total (0 for such a line).
struct RowValues {
    Texts values;
    Texts tags;
    std::optional<double> cost_total;
    double sale_total = 0;
};

// The row values of line `ln` shown as row `n` (0 when only the figures are wanted).
using RowValuesHook = std::function<RowValues(std::size_t n, ReceivingLine& ln)>;

struct LineTableState {
    CellCursor _recv_cur;
    std::string _recv_cur_col;  // the column given to the cursor or opened in the editor last
    std::vector<BlankRow> recv_blanks;
    std::optional<BlankPending> _recv_blank_pending;
};

}  // namespace varokan::app
