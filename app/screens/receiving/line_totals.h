// The two lines under the receipt table: the purchase total, and the lines, sale total,
// expected profit, payment and the supplier's resulting debt. Summed from the row values
// of every line; no window is needed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/screens/receiving/line_table_state.h"
#include "app/screens/receiving/receiving_lines.h"

namespace varokan::app {

struct LineSums {
    bool valid = true;  // false while some line's numbers do not fit together
    double purchase = 0;
    double sale = 0;
    std::size_t lines = 0;
    // The lines with a sale amount and their purchase: goods that are not sold (a
    // kitchen's ingredients, a line without a sale price) bring no profit to expect.
    std::size_t sold_lines = 0;
    double sold_purchase = 0;
};
// The sums over `lines` through `vals` (row number 0), or through the shared figures when
// `vals` is empty; a wrong line is left out of both.
LineSums line_sums(ReceivingLines& lines, const RowValuesHook& vals);

// "Alış cəmi:  12.50 ₼", or "Alış cəmi:  səhv məlumat (qırmızı sətir)" while a line is wrong.
std::string purchase_text(const LineSums& sums);
// "2 sətir     Satış cəmi:  ...     Gözlənilən mənfəət:  ...  (20.0%)" with the payment part
// when something is paid, and the supplier's debt after the receipt when `debt_before` is
// known and no confirmed receipt is being edited; "" for an empty or wrong receipt. The
// profit is that of the lines with a sale amount; without any, the sale total and the
// profit are left out.
std::string sale_text(const LineSums& sums, double paid, std::optional<double> debt_before, bool editing);

}  // namespace varokan::app
