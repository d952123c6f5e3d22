/*
 * Checks report bounds and turns them into an SQL condition. required_period passes each bound
 * through required_bound, which refuses the missing values that period_bound lets through.
 */
#include "restaurant/store/report_periods.h"

#include "store/clock.h"
#include "store/errors.h"

namespace varokan::restaurant {

namespace {

bool is_plain_date(const std::string& text) { return iso_day(text).has_value(); }

}  // namespace

std::optional<std::string> period_bound(const Record& value) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) throw ValidationError("Hesabat dövrünün tarixi düzgün deyil");
    const std::string text = value.get<std::string>();
    if (text.empty()) return std::nullopt;
    if (!is_iso_datetime(text) && !is_plain_date(text))
        throw ValidationError("Hesabat dövrünün tarixi düzgün deyil");
    // The text stays as given because a bare date sorts before every date-time of its day: as a
    // start, "2024-05-01" takes in that whole day, as an end it leaves it out.
    return text;
}

std::string required_bound(const Record& value) {
    std::optional<std::string> text = period_bound(value);
    if (!text) throw ValidationError("Hesabat dövrünün başlanğıcı və sonu göstərilməlidir");
    return *text;
}

ReportPeriod required_period(const Record& start, const Record& end) {
    return {required_bound(start), required_bound(end)};
}

std::string period_condition(const std::string& column, const ReportPeriod& period,
                             Params& params) {
    // The result begins with " AND" or is empty, so it must follow an existing condition.
    std::string sql;
    if (period.start) {
        sql += " AND " + column + " >= ?";
        params.push_back(*period.start);
    }
    if (period.end) {
        sql += " AND " + column + " < ?";
        params.push_back(*period.end);
    }
    return sql;
}

}  // namespace varokan::restaurant
