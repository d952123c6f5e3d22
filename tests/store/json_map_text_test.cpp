// Reading a large JSON map in linear time: the same record as the record's own parser gives,
// keys in the text's order, for texts of every shape, and the fallback for text that is no
// JSON.
#include <gtest/gtest.h>

#include <string>

#include "store/json_map_text.h"
#include "store/json_text.h"

namespace varokan {
namespace {

TEST(JsonMapText, GivesWhatTheRecordsOwnParserGives) {
    const char* texts[] = {
        R"({"c2": "2025-03-01", "c1": "2025-03-02", "a": {"z": 1, "b": [1, 2.5, -3, true, null, {"k": "ə"}]}})",
        R"({"x": 1, "y": 2, "x": 3})",  // a repeated key: its first place, its last value
        R"([{"b": 1, "a": 2}, [], {}])",
        R"("bir mətn")",
        "18446744073709551615",
        "{}",
    };
    for (const char* text : texts) {
        const Record mine = json_map_or(text, "∅");
        EXPECT_EQ(mine, json_or(text, "∅")) << text;
        EXPECT_EQ(json_line(mine), json_line(json_or(text, "∅"))) << "the same key order: " << text;
    }
}

TEST(JsonMapText, TextThatIsNoJsonGivesTheFallback) {
    for (const char* text : {"", "{oops", "{\"a\": 1,}", "[1, 2", "nul"})
        EXPECT_EQ(json_map_or(text, Record::object()), Record::object()) << text;
}

TEST(JsonMapText, ThousandsOfKeysKeepTheirOrder) {
    std::string text = "{";
    for (int i = 5000; i > 0; --i) text += (i == 5000 ? "" : ", ") + ("\"c" + std::to_string(i) + "\": " + std::to_string(i));
    text += "}";
    const Record map = json_map_or(text, nullptr);
    ASSERT_EQ(map.size(), 5000u);
    EXPECT_EQ(map.begin().key(), "c5000");
    EXPECT_EQ(map["c1"], 1);
    EXPECT_EQ(json_line(map), json_line(json_or(text, nullptr)));
}

}  // namespace
}  // namespace varokan
