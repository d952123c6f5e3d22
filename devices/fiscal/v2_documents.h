// The API v2 document records of a sale and of a refund, built from register lines that
// `doc_items` made, and the public receipt-check address of a registered receipt. Pure
// functions, safe on any thread.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::fiscal {

// The host of the tax authority's public receipt-check site.
inline constexpr const char* MONITORING_HOST = "monitoring.e-kassa.gov.az";

// The sale document: {doc_type "sale", data {cashier, currency, items, sum, cashSum,
// cashlessSum, prepaymentSum, creditSum, bonusSum, incomingSum, vatAmounts}}. `sum` comes
// from the lines alone (`total` is accepted and not read), the prepaid part is kept within
// 0..sum, and the shares of the amount paid now add up to sum − prepaid exactly.
Record build_sale(const Record& items, const Record& total, const Record& cash, const Record& card,
                  const Record& credit, const Record& cashier, const Record& prepaid = 0);

// The refund document: {doc_type "money_back", data {cashier, currency, items, sum,
// cashSum, cashlessSum, prepaymentSum, creditSum, bonusSum, vatAmounts,
// firstOperationAtUtc, lastOperationAtUtc, parentDocument, refund_document_number,
// refund_short_document_id}}, made against `parent`, the journal record of the sale's
// registered document. A parent without a `long_id` is refused with a FiscalError: the
// register cannot take back money for a document it never registered.
Record build_refund(const Record& items, const Record& cash, const Record& card,
                    const Record& credit, const Record& cashier, const Record& parent);

// "https://" + `host` + "/#/index?doc=" + the short id, or the empty text for an empty or
// absent short id. `host` is the receipt-check site's host, MONITORING_HOST unless the
// installation names another.
std::string monitoring_url(const Record& short_id, const std::string& host = MONITORING_HOST);

}  // namespace varokan::fiscal
