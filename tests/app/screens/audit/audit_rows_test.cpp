// The audit page's periods, ranges, rows and texts, apart from any window.
#include "app/screens/audit/audit_rows.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/app/days.h"

namespace varokan::app {
namespace {

TEST(AuditPeriods, SevenDaysBackFromTheDayOfTheBuild) {
    const auto periods = audit_periods(ymd(2025, 3, 15));
    Texts labels;
    for (const AuditPeriod& p : periods) labels.push_back(p.label);
    EXPECT_EQ(labels, (Texts{"Bu gün", "Dünən", "13.03.2025", "12.03.2025", "11.03.2025",
                             "10.03.2025", "09.03.2025", "Bütün 7 gün"}));
    EXPECT_EQ(audit_period_day(periods, "Dünən"), ymd(2025, 3, 14));
    EXPECT_EQ(audit_period_day(periods, "09.03.2025"), ymd(2025, 3, 9));
    EXPECT_FALSE(audit_period_day(periods, "Bütün 7 gün"));
    EXPECT_FALSE(audit_period_day(periods, "08.03.2025"));
    // Across a month and a year.
    EXPECT_EQ(audit_periods(ymd(2025, 1, 3))[6].label, "28.12.2024");
}

TEST(AuditRange, ADayToTheNextMidnightOrSixDaysBackWithNoEnd) {
    struct Case {
        std::optional<Day> day;
        Day today;
        std::string start;
        Record end;
    };
    const Case cases[] = {
        {ymd(2025, 3, 12), ymd(2025, 3, 15), "2025-03-12T00:00:00", "2025-03-13T00:00:00"},
        {ymd(2025, 2, 28), ymd(2025, 3, 1), "2025-02-28T00:00:00", "2025-03-01T00:00:00"},
        {std::nullopt, ymd(2025, 3, 15), "2025-03-09T00:00:00", nullptr},
        {std::nullopt, ymd(2025, 3, 2), "2025-02-24T00:00:00", nullptr},
    };
    for (const Case& c : cases) {
        const AuditRange r = audit_range(c.day, c.today);
        EXPECT_EQ(r.start, c.start);
        EXPECT_EQ(r.end, c.end) << c.start;
    }
}

TEST(AuditRisky, SixWordsCaseSensitive) {
    const std::pair<const char*, bool> cases[] = {
        {"Mal silindi", true}, {"Satış qaytarıldı", true}, {"Qaimə ləğvi", true},
        {"Pul qutusu", true},  {"Nisyə kodu səhv", true},  {"İstifadəçi bloklandı", true},
        {"Silindi", false},    {"PUL QUTUSU", false},      {"Giriş", false},
        {"Satış", false},
    };
    for (const auto& [action, red] : cases) EXPECT_EQ(audit_is_risky(action), red) << action;
}

TEST(AuditRow, ShowsTheRecordOnOneLine) {
    struct Case {
        Record rec;
        bool one_day;
        Texts values;
        Texts tags;
    };
    const Case cases[] = {
        {{{"created_at", "2025-03-15T09:05:37"},
          {"username", "admin1"},
          {"user", "Aysel Quliyeva"},
          {"action", "Mal silindi"},
          {"details", "Çörək\nbarkod 123\n"}},
         true,
         {"09:05:37", "Aysel Quliyeva", "Mal silindi", "Çörək barkod 123 "},
         {"red"}},
        {{{"created_at", "2025-03-14T18:30:00"},
          {"username", "kassir1"},
          {"user", ""},
          {"action", "Satış"},
          {"details", nullptr}},
         false,
         {"14.03 18:30", "kassir1", "Satış", ""},
         {}},
        {{{"created_at", "2025-03-09T00:00:00"},
          {"username", nullptr},
          {"user", nullptr},
          {"action", "Giriş"},
          {"details", ""}},
         false,
         {"09.03 00:00", "—", "Giriş", ""},
         {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TableRow row = audit_row(cases[i].rec, i, cases[i].one_day);
        EXPECT_EQ(row.iid, std::to_string(i));
        Texts values;
        for (const Record& v : row.values) values.push_back(v.get<std::string>());
        EXPECT_EQ(values, cases[i].values);
        EXPECT_EQ(row.tags, cases[i].tags);
    }
}

TEST(AuditRow, RefusesATimeThatDoesNotRead) {
    for (const char* at : {"x", "", "2025-03-15", "2025-03-15Tbad"})
        EXPECT_THROW(audit_row(Record{{"created_at", at}, {"action", "Satış"}}, 0, true),
                     std::runtime_error)
            << at;
}

TEST(AuditUsers, EveryLoginOnceInTheStoresOrder) {
    const Record users =
        Record::array({Record{{"username", "admin1"}, {"full_name", "Aysel Quliyeva"}},
                       Record{{"username", "kassir1"}, {"full_name", "Leyla Məmmədova"}},
                       Record{{"username", "admin1"}, {"full_name", "Aysel Q."}}});
    const auto out = audit_users(users);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].label, "Bütün istifadəçilər");
    EXPECT_FALSE(out[0].login);
    EXPECT_EQ(out[1].label, "Aysel Quliyeva (admin1)");
    EXPECT_EQ(out[2].label, "Leyla Məmmədova (kassir1)");
    EXPECT_EQ(out[2].login, "kassir1");
}

TEST(AuditTexts, InfoLineAndDetailBox) {
    EXPECT_EQ(audit_info(0), "Bu gündə qeyd yoxdur  •  ətraflı baxmaq üçün sətrə iki dəfə basın");
    EXPECT_EQ(audit_info(5000), "5000 qeyd  •  ətraflı baxmaq üçün sətrə iki dəfə basın");
    EXPECT_EQ(audit_detail_text({"09:05:37", "Aysel Quliyeva", "Mal silindi", "Çörək barkod"}),
              "09:05:37  •  Aysel Quliyeva\n\nÇörək barkod");
}

}  // namespace
}  // namespace varokan::app
