// The period words of a question: whether it names a period, the question without them,
// and the question without its "compared with last ..." phrases.
//
// Threads: any thread; the compiled patterns are built once and only read.
#pragma once

#include <string>

namespace varokan::analytics {

// The period words (today, this/last week, month, year, the last N days, all time, month
// names), matched on lower-cased text with Unicode word boundaries.
extern const char* const PERIOD_RX;

// Whether the lower-cased question holds a period word.
bool _has_period(const std::string& q);
// The question with every period word (any letter case) replaced by a blank, its blanks
// then collapsed to single ones.
std::string _strip_period(const std::string& q);
// The question with every "keçən/ötən <unit>... [ilə]" phrase (any letter case) replaced by
// one blank.
std::string _strip_compare(const std::string& q);

}  // namespace varokan::analytics
