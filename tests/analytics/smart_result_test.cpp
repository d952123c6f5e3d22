// The name–value form of a result: absent fields stay absent, a failed answer carries only
// its message, the reorder marks travel together.
#include "analytics/smart_result.h"

#include <gtest/gtest.h>

namespace varokan::testing {
namespace {

using analytics::SmartResult;

TEST(SmartResultRecord, UnsetFieldsAreAbsentAndReadAsTheirDefault) {
    SmartResult r;
    r.title = "Problem tapıcı";
    r.cols = {"", "Problem"};
    const Record out = r.to_record();
    EXPECT_EQ(out.value("note", ""), "");
    EXPECT_EQ(out.value("say", ""), "");
    EXPECT_FALSE(out.contains("intent"));
    EXPECT_FALSE(out.contains("followup"));
    EXPECT_FALSE(out.contains("order"));
    EXPECT_EQ(out["chart"], (Record{{"type", "none"}}));
    EXPECT_TRUE(out["rows"].is_array());
    EXPECT_TRUE(out["rows"].empty());
}

TEST(SmartResultRecord, AFailedAnswerCarriesOnlyItsMessage) {
    SmartResult r = analytics::failed_result("Sualı yazın.");
    r.title = "ignored";
    EXPECT_EQ(r.to_record(), (Record{{"ok", false}, {"error", "Sualı yazın."}}));
}

TEST(SmartResultRecord, TheReorderMarksComeTogetherWithANullSupplier) {
    SmartResult r;
    r.order = true;
    r.say = "x";
    const Record out = r.to_record();
    EXPECT_EQ(out["order"], true);
    EXPECT_TRUE(out["supplier_id"].is_null());
    EXPECT_EQ(out["supplier"], "");
    EXPECT_EQ(out["say"], "x");
}

}  // namespace
}  // namespace varokan::testing
