// The record every smart report returns to the question engine, which shows it as a title,
// a table, an optional chart and a note.
//
// Threads: a plain value; any thread.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::smart {

// One table row: a cell per column, each a text, a number (money and quantities already
// rounded by `_r`, counts whole) or null where the database holds no value.
using SmartRow = std::vector<Record>;

// How the table is drawn: "none", or "line" / "bar" with `x` the header of the column that
// labels the points and `y` the header of the column whose numbers are drawn.
struct SmartChart {
    std::string type = "none";
    std::string x, y;
};

struct SmartResult {
    bool ok = true;
    std::string title;
    Texts cols;
    std::vector<SmartRow> rows;
    SmartChart chart;
    std::string note;  // empty: no note

    // The name–value form the engine's window and its callers read: `ok`, `title`, `cols`,
    // `rows`, `chart` (`type`, and `x` and `y` unless it is "none") and `note` when set.
    Record to_record() const;
};

}  // namespace varokan::smart
