// The short narrative of one to three sentences that an answered question gets beside its
// table: the summary's figures, a ranking's leader and its share, a series' highest and
// lowest point, and the counts of the stock, unsold-goods and reorder lists.
//
// Threads: a pure function of the result; any thread.
#pragma once

#include <string>

#include "analytics/smart_result.h"

namespace varokan::analytics {

// Writes `res.say` from `intent` and the result's rows and columns, unless the result failed,
// already has a narrative, or its intent gets none. A row that does not hold what the text
// needs leaves the result without one. Amounts are written as the money formatter writes
// them, so a narrative's amount is its table's. Returns `res`.
SmartResult& narrate(SmartResult& res, const std::string& intent);

}  // namespace varokan::analytics
