// The period of the reports screen from its controls: a named period of REPORT_PERIODS
// computed from today, or "Xüsusi" with two typed days ("dd.mm.yyyy", the last one
// included), and the label that names it ("Bu ay (01.09.2026 — 15.09.2026)", or the two
// days alone for a custom period).
//
// Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/screens/reports/report_range.h"
#include "store/clock.h"

namespace varokan::app {

// The custom period's name in the period menu.
inline constexpr const char* REPORT_CUSTOM = "Xüsusi";

// The two messages of a custom period that cannot be read.
inline constexpr const char* REPORT_DATE_FORMAT_ERROR =
    "Tarixi gg.aa.iiii formatında yazın (məs. 01.09.2026)";
inline constexpr const char* REPORT_DATE_ORDER_ERROR = "Son tarix başlanğıcdan əvvəl ola bilməz";

// The first and the last day (both included) of a named period on `today`; none for
// "Xüsusi" and for any name that is not a named period.
std::optional<std::pair<Day, Day>> report_preset_days(const std::string& name, Day today);

// The range of the period controls: the named period `name` on `today`, else the two typed
// days. A custom period that cannot be read gives one of the two messages above.
std::variant<ReportRange, std::string> read_report_range(const std::string& name,
                                                         const std::string& from,
                                                         const std::string& to, Day today);

}  // namespace varokan::app
