#include "store/version_order.h"

#include <gtest/gtest.h>

namespace varokan {
namespace {

TEST(VersionOrder, ComparesNumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        bool lower;
    };
    const Case cases[] = {
        {"3.9", "3.95", true},      // 9 < 95, not a decimal fraction
        {"3.100", "3.95", false},   // 100 > 95
        {"3.95", "3.95.1", true},   // the beginning of a longer one is lower
        {"3.95.1", "3.95", false},
        {"3.95", "3.95", false},
        {"4.0", "3.99", false},
        {"3.95b", "0.1", true},     // letters: the lowest of all
        {"", "0", true},
        {"3..5", "1", true},        // an empty part
        {"3.95.", "1", true},
        {"99999999999999999999999.1", "1", true},  // a number past 64 bits
        {"abc", "xyz", false},      // two unreadable texts are equal
    };
    for (const Case& c : cases) EXPECT_EQ(version_lower(c.a, c.b), c.lower) << c.a << " < " << c.b;
}

TEST(VersionOrder, ReadsTheNumbers) {
    EXPECT_EQ(ver_tuple("3.95.1"), (std::vector<uint64_t>{3, 95, 1}));
    EXPECT_EQ(ver_tuple("007.1"), (std::vector<uint64_t>{7, 1}));
    EXPECT_TRUE(ver_tuple(" 3.9").empty());
}

}  // namespace
}  // namespace varokan
