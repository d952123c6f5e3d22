// The smart reports about the goods on hand: goods below their minimum stock, goods in stock
// that have not sold since a period began, and medicine batches near their expiry date.
//
// Window thread (the store's connection); they only read. Database errors pass to the caller.
#pragma once

#include <optional>
#include <string>

#include "store/smart_reports/smart_helpers.h"

namespace varokan::smart {

// Goods in use below their minimum, largest shortfall first; when none is, the goods with
// stock 0 or below (at most 300, by name) with a note saying so. The question is not read.
SmartResult rep_low_stock(DataStore& st, const std::string& q);

// Goods in use with stock above 0 that no completed sale has touched since the first day of
// the question's period (the last 30 days when it names none; "bu ay" is taken as the last 90
// days), highest stock value first, at most 500; their stock value in the note.
SmartResult rep_dead(DataStore& st, const std::string& q);

// Medicine batches with boxes left whose expiry date falls within the window the question
// names ("3 ay" 90 days, "10 gün" 10 days; 90 days when it names none), expired ones first.
// No result where the database keeps no batch table (an edition without medicine batches).
std::optional<SmartResult> rep_expiry(DataStore& st, const std::string& q);

}  // namespace varokan::smart
