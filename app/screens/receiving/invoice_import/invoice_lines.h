// What adding an invoice to the open receipt writes, without the window: a preview row
// merged into the receipt's lines (the quantities added, the cost the quantity-weighted
// average of both, so that quantity × cost keeps the line's purchase total), the product
// made for a row that matched nothing, the note the invoice's number and date give, the
// previous-debt difference to move, and the list of what could not be made.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/screens/receiving/receiving_lines.h"
#include "store/invoice_reader.h"
#include "store/record.h"

namespace varokan::app {

// Adds the row `it` of `product` to `lines`: into the product's first line (quantity
// added, cost averaged by quantity, price the row's sale price when it has one), else as
// a new line with the row's quantity, cost and sale price (or the product's price), with
// a key of its own when another line already uses the product's id. Numbers are written
// in full, never cut to six digits.
void add_invoice_line(ReceivingLines& lines, const Record& product, const InvoiceRow& it);

// Adds `qty` of `product` at `cost` to `lines` the same way, with `sale` as the line's
// sale price when given (else the line's own, or the product's for a new line).
void add_priced_line(ReceivingLines& lines, const Record& product, double qty, double cost,
                     std::optional<double> sale);

// The product made for an unmatched row: its name, a digits-only barcode, the sale price
// (else the cost) to 2 decimals, the cost to 4 and the category "Qaimədən".
Record product_from_invoice(const InvoiceRow& it);
inline constexpr const char* INVOICE_CATEGORY = "Qaimədən";

// "Firmanın qaiməsi", " № " and the number, ", " and the date's first 10 characters; ""
// when the invoice gives neither.
std::string invoice_note(const InvoiceHeader& meta);

// The opening debt that makes the supplier's debt `ours` equal the invoice's `pd`, both to
// the qəpik; none when they agree.
std::optional<double> debt_difference(double pd, double ours);
// The note of that opening debt.
std::string debt_note(const InvoiceHeader& meta);

// One thing the import could not make, and why.
struct ImportProblem {
    std::string what;  // the invoice line's or supplier's name
    std::string why;
};
// The box text listing `problems` (at most `shown`, then how many more).
std::string problems_text(const std::vector<ImportProblem>& problems, std::size_t shown = 12);

}  // namespace varokan::app
