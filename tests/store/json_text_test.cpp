/*
 * Pins the exact one-line text that _jdump writes and what _jload returns for empty, null and
 * broken text. _jload throws on broken text, while json_or gives back the fallback passed to it.
 */
#include "store/json_text.h"

#include <gtest/gtest.h>

using namespace varokan;

TEST(JsonText, DumpsOnOneLineInRecordOrder) {
    EXPECT_TRUE(_jdump(nullptr).is_null());
    EXPECT_EQ(_jdump(Record::array()), "[]");
    // The key "z" stands before "ad", so a dump that sorted its keys would fail here.
    Record r = {{"z", 1}, {"ad", "Çörək"}, {"list", {1, 2.5, "ə"}}, {"n", nullptr}};
    EXPECT_EQ(_jdump(r), R"({"z": 1, "ad": "Çörək", "list": [1, 2.5, "ə"], "n": null})");
    EXPECT_EQ(_jdump(Record("a\"b\n")), R"("a\"b\n")");
}

TEST(JsonText, LoadsTextAndRefusesBrokenText) {
    EXPECT_TRUE(_jload(Record("")).is_null());
    EXPECT_TRUE(_jload(Record()).is_null());
    EXPECT_TRUE(_jload(Record("null")).is_null());
    EXPECT_EQ(_jload(Record("[1, 2]")), Record({1, 2}));
    EXPECT_THROW(_jload(Record("[1, 2")), std::exception);
    EXPECT_EQ(json_or("{bad", Record::array()), Record::array());
}
