#include "store/editions.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/store/store_fixture.h"

using namespace varokan;

TEST(Editions, VersionsAndPaths) {
    EXPECT_EQ(app_version(), "3.95");
    EXPECT_EQ(app_version("restoran"), "1.70");
    EXPECT_EQ(app_version("demo"), "3.95");
    set_data_dir("/srv/shop");
    EXPECT_EQ(db_main_path("geyim"), "/srv/shop/varokan_geyim.db");
    EXPECT_EQ(db_main_path("kassa"), "/srv/shop/varokan_kassa.db");
    set_data_dir("");
    EXPECT_EQ(PRODUCT_TYPE.at("restoran"), "restaurant");
    EXPECT_EQ(BACKUP_LABEL.at("market"), "");
    EXPECT_EQ(BACKUP_LABEL.at("geyim"), " Ravaz");
}

TEST(Editions, UidIsTwelveRandomHexDigits) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = uid();
        ASSERT_EQ(id.size(), 12u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

// The amount shown is the one `money` records: exact halves go up, whatever the binary
// value below them, and nothing reads "-0.00".
TEST(Editions, FmtMoneyShowsTheAmountAsMoneyRecordsIt) {
    struct Case {
        double in;
        const char* out;
    } cases[] = {
        {0, "0.00 ₼"},
        {-0.0, "0.00 ₼"},
        {5, "5.00 ₼"},
        {1234.5, "1,234.50 ₼"},
        {1000000, "1,000,000.00 ₼"},
        {1234567.891, "1,234,567.89 ₼"},
        {2.675, "2.68 ₼"},
        {1.005, "1.01 ₼"},
        {0.125, "0.13 ₼"},
        {0.135, "0.14 ₼"},
        {-2.675, "-2.68 ₼"},
        {1e6 + 0.005, "1,000,000.01 ₼"},
        {999.995, "1,000.00 ₼"},
        {-12.345, "-12.35 ₼"},
        {-0.001, "0.00 ₼"},
        {-1234.5, "-1,234.50 ₼"},
        {-1234567.125, "-1,234,567.13 ₼"},
        {100, "100.00 ₼"},
    };
    for (const Case& c : cases) EXPECT_EQ(fmt_money(c.in), c.out) << c.in;
    EXPECT_EQ(fmt_money(Record("12.5")), "12.50 ₼");
    EXPECT_EQ(fmt_money(Record("2.675")), "2.68 ₼");
    EXPECT_EQ(fmt_money(Record()), "0.00 ₼");
}
