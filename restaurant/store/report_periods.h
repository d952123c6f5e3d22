// The period of a restaurant report: two local date-times, the start inclusive and the end
// exclusive, compared as ISO text with the stored times.
#pragma once

#include <optional>
#include <string>

#include "store/database.h"
#include "store/record.h"

namespace varokan::restaurant {

struct ReportPeriod {
    std::optional<std::string> start;
    std::optional<std::string> end;
};

// The text of one bound: nothing for null or an empty text; a local date-time
// ("YYYY-MM-DDTHH:MM:SS", a fraction allowed) or a date ("YYYY-MM-DD", its 00:00) as given.
// Anything else is refused with "Hesabat dövrünün tarixi düzgün deyil".
std::optional<std::string> period_bound(const Record& value);
// As `period_bound`, for a bound that must be given: nothing is refused with
// "Hesabat dövrünün başlanğıcı və sonu göstərilməlidir".
std::string required_bound(const Record& value);
// Both bounds of a report that needs them.
ReportPeriod required_period(const Record& start, const Record& end);

// " AND column >= ? AND column < ?" for the bounds that are given, and their values
// appended to `params` in the same order.
std::string period_condition(const std::string& column, const ReportPeriod& period, Params& params);

}  // namespace varokan::restaurant
