// What one line of a stock document shows in the editor's table, and the totals line under
// it: the six cell texts, the colour tag, the line's money amount and whether it is in
// error or counted. The same rule serves returns, write-offs, transfers and stocktakes;
// stocktake lines measure the count against the book quantity.
//
// Pure functions of the line and the store's record; any thread.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// The product id of a document line.
inline std::string pid_of(const Record& ln) { return text_of(member(member(ln, "product"), "id")); }

struct StockDocRow {
    Texts values;  // n, name, a, b, c, d
    Texts tags;    // empty, or one of "red", "green", "empty"
    double amount = 0;
    bool error = false;
    bool counted = false;
};

// The count location of a stocktake form: "Anbar", "Mağaza", or "" when the form has none.
// `current` is the store's record of the line's product now (null: not in the list).
// Without `texts` only the amount and the flags are worked out (the totals need no more).
StockDocRow sd_row(const std::string& kind, int n, const Record& ln, const std::string& loc,
                   const Record& current, bool texts = true);

// The book quantity of a line: a corrected stocktake's recorded stock, the place's part
// of a stocktake counted at a location, else the product's stock.
double sd_book_qty(const std::string& kind, const Record& ln, const std::string& loc,
                   const Record& current);

struct SdTotals {
    std::string text;
    bool error = false;
};
SdTotals sd_totals(const std::string& kind, const std::vector<StockDocRow>& rows);

// A price as the editable cell shows it: to 4 decimals, no trailing zeros (2.5, 10).
std::string sd_price_text(double v);
// A difference with its sign (+2.5, -2, +0.001; "0" for none).
std::string sd_signed(double d);

}  // namespace varokan::app
