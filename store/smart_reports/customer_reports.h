// The smart reports that look at the shop's customers: what one customer bought, and who
// buys most. Only completed sales that carry a customer count.
//
// Window thread (the store's connection); they only read. Database errors pass to the caller,
// except a debt that cannot be read: the report then stands without it and says so.
#pragma once

#include <string>

#include "store/smart_reports/smart_helpers.h"

namespace varokan::smart {

// One row per product `cust` bought in the question's period (all time when it names none),
// at most 200, highest amount first; the note gives their total and the current debt.
SmartResult rep_customer(DataStore& st, const std::string& q, const NamedParty& cust);

// Customers ranked by their purchases in the question's period (all time when it names none,
// this month when it holds a word such as "son" or "həftə" without naming one), top 20
// unless the question gives a count; each with receipts, last purchase, current debt (looked
// up by the customer's id, so namesakes keep their own) and bonus balance.
SmartResult rep_top_customers(DataStore& st, const std::string& q);

}  // namespace varokan::smart
