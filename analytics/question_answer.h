// The question engine's entry: a typed question and the context of the last answer become
// one report with its narrative. A short question that follows an answered one ("bəs
// dünən?", "yalnız" and a firm's name) is rewritten with the previous intent and period; the
// dispatcher picks the report by intent and by the supplier, customer or product named.
//
// Window thread (the store's connection); it only reads. Database errors pass to the caller
// with the caller's context untouched.
#pragma once

#include <string>
#include <vector>

#include "analytics/smart_result.h"
#include "store/record.h"

namespace varokan {
class DataStore;
}

namespace varokan::analytics {

// The example questions; the first eight are listed when no report answers.
extern const std::vector<std::string> EXAMPLES;

// The answer to `q` (null or any text). `ctx` holds the previous answer's `q` and `intent`;
// anything other than an object counts as empty and is left alone. A successful answer writes
// the new `q` and `intent` into an object `ctx` and into the result's `ctx`; a failed one
// changes nothing.
SmartResult answer(DataStore& st, const Record& q, Record& ctx);
SmartResult answer(DataStore& st, const Record& q);

// The report for one effective question: intent, named record, then the dispatch table; the
// answer listing example questions when none answers.
SmartResult _answer(DataStore& st, const std::string& q);

}  // namespace varokan::analytics
