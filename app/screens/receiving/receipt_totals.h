// Window-free sums and items of the open receipt: a line's purchase sum, the totals under
// the table, the items handed to the store when the receipt is confirmed, and the banner
// that sums up a confirmed receipt.
#pragma once

#include <optional>
#include <string>

#include "app/screens/receiving/receiving_lines.h"
#include "store/record.h"

namespace varokan::app {

// The purchase sum of a line as money, its free part left out; none when its quantity,
// free part or price cannot be read.
std::optional<double> line_sum(const ReceivingLine& ln);

struct ReceiptTotals {
    double purchase = 0;  // what the goods cost
    double sale = 0;      // what they sell for at the lines' sale prices
    std::size_t lines = 0;
};
// None while some line holds a quantity or price that cannot be read.
std::optional<ReceiptTotals> receipt_totals(const ReceivingLines& lines);

// True for a text that a scanner rather than a hand put into an amount field: 8 or more
// decimal digits and nothing else, once blanks at both ends are gone.
bool _looks_barcode(const std::string& text);

// The store's items for the lines, in line order: product_id, quantity (3 decimals), cost,
// sale_price (null for 0: the product keeps its price) and gift (only when not 0). A line
// that cannot be read gives none.
std::optional<Record> receipt_items(const ReceivingLines& lines);

// "✓ Qaimə № 12 təsdiqləndi — 3 mal, 150.00 ₼" and, when sale prices changed, how many.
std::string confirmed_banner(const std::string& invoice_no, std::size_t items, double total,
                             std::size_t changed_prices);

}  // namespace varokan::app
