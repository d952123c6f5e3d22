// The reports screen's period rules: named periods, typed days and the label.
#include "app/screens/reports/report_period.h"

#include "app/fixed_tables/tables.h"

namespace varokan::app {

std::optional<std::pair<Day, Day>> report_preset_days(const std::string& name, Day today) {
    const std::optional<DayRange> range = report_range(name, day_number(today));
    // A range with either bound absent gives no pair, and read_report_range then goes on to the
    // typed days.
    if (!range || !range->start || !range->end) return std::nullopt;
    // The range's end is the day after the period, so one is taken off to get the last included
    // day.
    return std::pair{day_of_number(*range->start), day_of_number(*range->end - 1)};
}

namespace {

// Turns two included days into a half-open range: 1 to 15 September ends at the start of the 16th,
// so the whole 15th counts.
ReportRange report_range_of(Day first, Day last, const std::string& name) {
    std::string label = day_text(first) + " — " + day_text(last);
    if (name != REPORT_CUSTOM) label = name + " (" + label + ")";
    return ReportRange{day_start_iso(first), day_start_iso(add_days(last, 1)), label};
}

}  // namespace

std::variant<ReportRange, std::string> read_report_range(const std::string& name,
                                                         const std::string& from,
                                                         const std::string& to, Day today) {
    // A resolved named period wins; the typed texts are not even parsed.
    if (const auto days = report_preset_days(name, today))
        return report_range_of(days->first, days->second, name);
    const std::optional<Day> first = parse_day(from), last = parse_day(to);
    if (!first || !last) return std::string(REPORT_DATE_FORMAT_ERROR);
    // Equal days pass and give a one-day range.
    if (day_number(*last) < day_number(*first)) return std::string(REPORT_DATE_ORDER_ERROR);
    return report_range_of(*first, *last, REPORT_CUSTOM);
}

}  // namespace varokan::app
