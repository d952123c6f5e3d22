// The AzSmart register's sale and refund documents, built from the program's sale lines.
// Amounts are whole qəpik, quantities whole thousandths of the unit and tax rates whole
// hundredths of a percent. Pure functions: they read only their arguments.
//
// Threads: any thread; no shared state.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::fiscal {

// The tax record of one register line: the simplified tax (2 %) for every line in mode
// "sade", else "ƏDV-siz" (0 %) for a VAT-exempt line and "ƏDV 18%" for the others.
Record azs_tax(bool vat_on = true, const std::string& mode = "edv");

// The register lines of sale lines (or of a refund's returned lines), in their order; a
// line without a positive quantity is left out. A line whose amount after discounts is
// above its price × quantity, or below zero, is refused with a FiscalError naming the
// product: the register would get a document that does not agree with the sale.
Records azs_items(const Records& items, const std::string& mode = "edv");

// The document of register lines `items` with the payment shares in manats (numbers or
// numeric texts; `cash` is not read: cash is what the other shares leave). The shares are
// taken in the order card, credit, prepaid, each at most what the ones before it leave of
// the amount, so the payments never add up to more than the document's amount.
// `parent_fiscal` (a refund's sale fiscal id) adds `parentDocID` when not empty.
Record azs_doc(const Records& items, const Record& cash, const Record& card, const Record& credit,
               const Record& prepaid, const Record& doc_number, const std::string& cashier,
               const std::string& dept = "", const std::string& parent_fiscal = "");

}  // namespace varokan::fiscal
