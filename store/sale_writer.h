// Writing a sale: its row with the payment parts, and its lines. The refusals of a sale are
// made before (sales.cpp); what is written here is written inside the caller's transaction,
// so a failure half way leaves nothing once the caller rolls back.
//
// Threads: window thread only: it writes on the store's connection.
#pragma once

#include "store/cart.h"
#include "store/database.h"
#include "store/record.h"

namespace varokan {

// The cash and card parts of a sale record: as it gives them when it gives both, else its
// whole total in the part its payment word names (none for a credit sale). The other parts
// are 0.
PaymentParts cash_and_card_parts(const Record& sale);
// What a sale record leaves on credit: its credit part when it names one, else for a credit
// sale what its cash and card parts leave of its total, else 0.
double credit_part_of(const Record& sale);
// All payment parts of a sale record, each rounded to 0.01 as the sale row keeps it.
PaymentParts sale_payment_parts(const Record& sale);

// The lines of a sale record as the writer takes them: the record's "items" must be a list
// whose lines each have a name, a price and a quantity (std::invalid_argument otherwise).
// A net or cost given as empty text counts as not given, as the sale's checks count it.
SaleItems sale_lines_of(const Record& sale);

// Writes the sale row of `sale` (its id, time, total and payment word must be there:
// std::invalid_argument otherwise) with `parts`, and a sale_items row for each of `lines`.
// A line without a net gets price × quantity, one without a cost the product's cost.
// With `adjust_stock` each line's product loses the line's quantity, without the checks
// of the stock change of a sale.
void write_sale(Database& db, const Record& sale, const SaleItems& lines, const PaymentParts& parts,
                bool adjust_stock = false);
// The same for a whole sale record: its lines and payment parts read from it.
void write_sale(Database& db, const Record& sale, bool adjust_stock = false);

}  // namespace varokan
