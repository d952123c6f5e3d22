// The smart reports that look at the goods through their suppliers: what one supplier
// delivered and how it sold, and whose goods sell best.
//
// Window thread (the store's connection); they only read. Database errors pass to the caller.
#pragma once

#include <string>

#include "store/smart_reports/smart_helpers.h"

namespace varokan::smart {

// One row per product received from `sup` in the question's period (all time when it names
// none): received quantity and amount, all completed sales of the product in the same period
// with their profit, the product's whole current stock and its value, best sellers first, a
// totals row "CƏMİ" last; the note carries the supplier's balance over all time. The goods
// are matched to their sales inside the SQL, so a supplier of any number of goods answers.
SmartResult rep_firm(DataStore& st, const std::string& q, const NamedParty& sup);

// Suppliers ranked by the sales of the goods attributed to them (a product belongs to the
// supplier of its latest completed receipt) in the question's period (this month when it names
// none), top 15 unless the question gives a count, each with its best-selling product.
SmartResult rep_top_firms(DataStore& st, const std::string& q);

}  // namespace varokan::smart
