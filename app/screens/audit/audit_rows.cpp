// The audit journal page's periods, range, rows and texts.
#include "app/screens/audit/audit_rows.h"

#include <array>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace varokan::app {

// The first two entries have names, so the loop starts two days back and stops at six, giving
// seven days with today. Built on 10 March, the dated entries run from 8 March back to 4 March.
std::vector<AuditPeriod> audit_periods(Day today) {
    std::vector<AuditPeriod> out{{"Bu gün", today}, {"Dünən", add_days(today, -1)}};
    for (int back = 2; back <= 6; ++back) {
        const Day d = add_days(today, -back);
        out.push_back({day_text(d), d});
    }
    out.push_back({AUDIT_ALL_DAYS, std::nullopt});
    return out;
}

std::optional<Day> audit_period_day(const std::vector<AuditPeriod>& periods,
                                    const std::string& label) {
    for (const AuditPeriod& p : periods)
        if (p.label == label) return p.day;
    return std::nullopt;
}

AuditRange audit_range(std::optional<Day> day, Day today) {
    // Today counts as one of the seven days, hence six back: on 10 March the range starts at
    // midnight of 4 March.
    if (!day) return {day_start_iso(add_days(today, -6)), nullptr};
    return {day_start_iso(*day), day_start_iso(add_days(*day, 1))};
}

std::vector<AuditUser> audit_users(const Record& users) {
    std::vector<AuditUser> out{{AUDIT_ALL_USERS, std::nullopt}};
    std::set<std::string> seen;
    for (const Record& u : users) {
        const std::string login = field(u, "username");
        // Only the first record of a login is kept, so a login stands for one entry even when its
        // full names differ.
        if (!seen.insert(login).second) continue;
        out.push_back({field(u, "full_name") + " (" + login + ")", login});
    }
    return out;
}

bool audit_is_risky(const std::string& action) {
    static const std::array<const char*, 6> words{"silindi",   "ləğv",       "qaytarıldı",
                                                  "bloklandı", "Pul qutusu", "səhv"};
    for (const char* w : words)
        if (action.find(w) != std::string::npos) return true;
    return false;
}

namespace {

std::string clock_text(const WallTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

// Each line break becomes one space, so the text keeps its length and a record stays on one table
// line.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

}  // namespace

TableRow audit_row(const Record& rec, size_t pos, bool one_day) {
    const std::string at = field(rec, "created_at");
    const std::optional<WallTime> t = read_wall_time(at);
    if (!t || !t->has_time) throw std::runtime_error("Jurnal qeydinin vaxtı oxunmur: " + at);
    std::string who = field(rec, "user");
    if (who.empty()) who = field(rec, "username");
    if (who.empty()) who = "—";
    const std::string action = field(rec, "action");
    TableRow row;
    // The position in the result is the row's id, which keeps ids distinct within one fill.
    row.iid = std::to_string(pos);
    row.values = Record::array(
        {one_day ? clock_text(*t) : dm_hm_text(*t), who, action, one_line(field(rec, "details"))});
    if (audit_is_risky(action)) row.tags.push_back("red");
    return row;
}

std::string audit_info(size_t count) {
    const std::string head = count ? std::to_string(count) + " qeyd" : "Bu gündə qeyd yoxdur";
    return head + "  •  ətraflı baxmaq üçün sətrə iki dəfə basın";
}

// Value 2, the action, is left out because the page uses it as the box's title. A missing value
// reads as empty text.
std::string audit_detail_text(const Texts& values) {
    auto at = [&](size_t i) { return i < values.size() ? values[i] : std::string(); };
    return at(0) + "  •  " + at(1) + "\n\n" + at(3);
}

}  // namespace varokan::app
