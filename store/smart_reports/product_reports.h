// The smart reports that look at the goods: one product's sales and receipts, the best
// sellers of a period, and the goods with the highest markup at today's prices.
//
// Window thread (the store's connection); they only read. Database errors pass to the caller.
#pragma once

#include <string>

#include "store/smart_reports/smart_helpers.h"

namespace varokan::smart {

// `prod`'s sales, profit and current stock, price and cost in the note, for the question's
// period (all time when it names none); its 50 latest receipt lines of the period as rows.
SmartResult rep_product(DataStore& st, const std::string& q, const NamedParty& prod);

// The goods of the question's period (this month when it names none) ranked by `by`: "rev"
// revenue, "qty" quantity, "profit" profit; top 10 unless the question gives a count; each
// with the supplier of its latest receipt and its margin.
SmartResult rep_top_products(DataStore& st, const std::string& q, const std::string& by = "rev");

// Goods in use with cost and price above 0 by markup of price over cost, highest first; top
// 20 unless the question gives a count. No period.
SmartResult rep_margin(DataStore& st, const std::string& q);

}  // namespace varokan::smart
