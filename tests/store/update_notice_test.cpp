// The maker's announcement of a newer version: given only while it is above the running
// version, compared number by number.
#include <gtest/gtest.h>

#include "store/editions.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

class UpdateNotice : public StoreTest {};

TEST_F(UpdateNotice, OnlyAHigherVersionIsAnnounced) {
    DataStore& db = open("market");
    const std::string running = app_version("market");  // "3.95"
    struct Case {
        std::string stored;
        bool announced;
    } cases[] = {
        {"", false},
        {"{}", false},
        {"not json", false},
        {"[1, 2]", false},
        {R"({"version": ""})", false},
        {R"({"version": ")" + running + R"("})", false},
        {R"({"version": ")" + running + R"(.1"})", true},  // a longer list that starts the same
        {R"({"version": "3.100"})", true},                 // numbers, not letters
        {R"({"version": "3.9"})", false},
        {R"({"version": "4.0b"})", false},  // a part that is no number is below everything
        {R"({"version": "10", "url": "https://varokan.az"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        db.set_meta("update_info", c.stored);
        const Record got = db.update_available();
        EXPECT_EQ(got.is_object(), c.announced);
        if (c.announced) {
            EXPECT_EQ(got, Record::parse(c.stored));
        }
    }
}

// The maker's debt notice stands while its amount is above half a qəpik; anything else kept
// there (withdrawn, broken, not a record) is no notice.
TEST_F(UpdateNotice, TheDebtNoticeStandsOnlyForAnAmountOwed) {
    DataStore& db = open("market");
    EXPECT_TRUE(db.vr_debt().is_null());  // never stored
    struct Case {
        std::string stored;
        bool stands;
    } cases[] = {
        {"", false},
        {"{}", false},
        {"not json", false},
        {"[1, 2]", false},
        {R"({"amount": 0.004, "note": "x"})", false},
        {R"({"amount": -3})", false},
        {R"({"amount": "abc"})", false},
        {R"({"amount": ""})", false},
        {R"({"amount": 0.01, "note": "Aylıq ödəniş", "date": "2026-12-01"})", true},
        {R"({"amount": "25"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        db.set_meta("vr_debt", c.stored);
        const Record got = db.vr_debt();
        EXPECT_EQ(got.is_object(), c.stands);
        if (c.stands) EXPECT_EQ(got, Record::parse(c.stored));
    }
}

}  // namespace
}  // namespace varokan::testing
