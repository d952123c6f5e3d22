/*
 * Tells opening-stock receipts from ordinary ones and works out what a receipt leaves unpaid, with
 * the former ruled out before any arithmetic.
 */
#include "store/opening_stock.h"

#include <algorithm>

#include "store/money.h"

namespace varokan {

bool is_opening_stock_receipt(const Record& receipt) {
    return text_of(member(receipt, "invoice_no")) == OPENING_STOCK_INVOICE &&
           text_of(member(receipt, "supplier_id")).empty();
}

double receipt_unpaid(const Record& receipt) {
    if (is_opening_stock_receipt(receipt)) return 0.0;
    const double rest = number_of(member(receipt, "total")) - number_of(member(receipt, "paid"));
    // An overpaid receipt, say total 50 and paid 60, gives 0 rather than -10.
    return money(std::max(0.0, rest));
}

}  // namespace varokan
