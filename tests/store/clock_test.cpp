#include "store/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/errors.h"

namespace varokan {
namespace {

TEST(ClockTest, DateTimesInTheStoresOwnFormOnly) {
    struct Case {
        std::string text;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"2025-03-01T12:30:15", true},
        {"2025-03-01T12:30:15.5", true},
        {"2025-03-01T12:30:15.123456", true},
        {"2024-02-29T23:59:59", true},
        {"2025-03-01T12:30:15.1234567", false},  // more than microseconds
        {"2025-03-01T12:30:15.", false},
        {"2025-03-01T12:30:15Z", false},
        {"2025-03-01 12:30:15", false},
        {"2025-03-01", false},
        {"2025-02-29T10:00:00", false},  // no such day
        {"2025-13-01T10:00:00", false},
        {"2025-03-01T24:00:00", false},
        {"2025-03-01T12:60:00", false},
        {"2025-03-01T12:30:60", false},
        {"2025-3-01T12:30:15", false},
        {"20x5-03-01T12:30:15", false},
        {"yesterday", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_iso_datetime(c.text), c.ok) << c.text;
}

TEST(ClockTest, AGivenTimeIsKeptAndNoTimeIsNow) {
    set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
    EXPECT_EQ(time_or_now(nullptr), "2025-03-01T12:30:15");
    EXPECT_EQ(time_or_now(""), "2025-03-01T12:30:15");
    EXPECT_EQ(time_or_now("2024-05-01T10:00:00.123456"), "2024-05-01T10:00:00.123456");
    for (const Record& bad :
         {Record("2025-03-01"), Record(" "), Record(20250301), Record::object(), Record(true)}) {
        try {
            time_or_now(bad);
            ADD_FAILURE() << bad.dump();
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Vaxt düzgün yazılmayıb", 0), 0u) << e.what();
        }
    }
    set_fake_now(std::nullopt);
}

}  // namespace
}  // namespace varokan
