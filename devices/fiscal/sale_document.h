// The sale receipt of a fiscal register: the document of a recorded sale for the register
// the settings name (AzSmart, or the API v2 register otherwise), with the sale's own lines,
// VAT marks and payment parts. Pure functions: they read only their arguments.
//
// Threads: any thread; no shared state.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::fiscal {

// The tax kind of the settings `cfg`: `fiscal_tax`, "edv" (VAT) when empty.
std::string tax_mode_of(const Record& cfg);

// What a sale paid in advance: its reservation deposit (`prepaid_part`) and its gift-card
// part (`gift_part`), each absent or empty counted as 0, in manats to the qəpik.
double prepaid_of(const Record& sale);

// A sale's document and the total its journal record keeps.
struct SaleDocument {
    Record doc;
    double total = 0.0;
};

// The document of the recorded sale `sale` (`id`, `items`, `total`, `payment_method`,
// `cashier` and the payment parts) for the register of `cfg`, the API v2 lines at
// `vat_pct` percent (0 for a line whose `vat` is 0). The payment shares always add up to the
// document's amount: the deposit and gift card go as prepayment, card and credit as the sale
// recorded them, and cash is what they leave. A line the register cannot take (an amount
// above its price × quantity, or below zero) raises a FiscalError naming the product.
SaleDocument sale_document(const Record& sale, const Record& cfg, double vat_pct);

}  // namespace varokan::fiscal
