// What the audit journal page shows, apart from its widgets: the period choices counted
// from the day the page was built, the time range a refresh asks the store for, one table
// row of a journal record (its risky actions marked red), the line under the table and the
// text of the detail box.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/clock.h"
#include "store/record.h"

namespace varokan::app {

inline constexpr const char* AUDIT_ALL_DAYS = "Bütün 7 gün";
inline constexpr const char* AUDIT_ALL_ACTIONS = "Bütün əməliyyatlar";
inline constexpr const char* AUDIT_ALL_USERS = "Bütün istifadəçilər";
// The most records one refresh shows, for every period.
inline constexpr int AUDIT_LIMIT = 5000;

// One entry of the period menu: a day, or none for all the days the journal keeps.
struct AuditPeriod {
    std::string label;
    std::optional<Day> day;
};
// "Bu gün", "Dünən", the five days before as dd.mm.yyyy, then "Bütün 7 gün".
std::vector<AuditPeriod> audit_periods(Day today);
// The day of a period label; none for "Bütün 7 gün" and for a label not in the list.
std::optional<Day> audit_period_day(const std::vector<AuditPeriod>& periods,
                                    const std::string& label);

// The store's time range: the chosen day from its midnight to the next one, or, with no
// day, from the midnight six days before `today` with no end.
struct AuditRange {
    std::string start;
    Record end;  // null: no upper bound
};
AuditRange audit_range(std::optional<Day> day, Day today);

// One entry of the user menu: the label shown and the login it stands for (none for all).
struct AuditUser {
    std::string label;
    std::optional<std::string> login;
};
// "Bütün istifadəçilər", then "Full Name (login)" for each user in the store's order, one
// entry a login.
std::vector<AuditUser> audit_users(const Record& users);

// Whether an action is one of those shown in red (a case-sensitive part of its text).
bool audit_is_risky(const std::string& action);

// The table row of the record at position `pos` of the result: its time as hours, minutes
// and seconds on a one-day list, else as "dd.mm HH:MM"; the full name, else the login,
// else "—"; the action; the details on one line. Throws when the record's time does not
// read as a local date and time.
TableRow audit_row(const Record& rec, size_t pos, bool one_day);

// The line under the table for `count` rows.
std::string audit_info(size_t count);

// The detail box's message of a row's four shown values.
std::string audit_detail_text(const Texts& values);

}  // namespace varokan::app
