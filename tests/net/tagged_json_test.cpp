/*
 * Checks how values that plain JSON lacks travel as one-key records: bytes under "__b__",
 * datetimes under "__dt__", dates under "__d__". Bytes are followed both ways, through
 * encode_tagged, the dumped text and decode_tagged, while a date tag decodes to its text once that
 * text passes the check. A bad tag raises ValidationError, and a record that is no known tag comes
 * back unchanged. The last test covers int_keys, which rewrites number-like keys of an object.
 */
#include "net/tagged_json.h"

#include <gtest/gtest.h>

#include "store/errors.h"

namespace varokan::net {
namespace {

Record bytes(const std::string& s) {
    return Record::binary(std::vector<std::uint8_t>(s.begin(), s.end()));
}

TEST(TaggedJson, BytesTravelAsBase64AndComeBack) {
    // Lengths 0 to 3 cover each base64 padding. The last raw value starts with a zero byte, so its
    // length is given: without the 3 the string would end up empty.
    const struct {
        std::string raw, wire;
    } cases[] = {{"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"},
                 {std::string("\x00\xff\x10", 3), "AP8Q"}};
    for (const auto& c : cases) {
        const Record enc = encode_tagged(bytes(c.raw));
        EXPECT_EQ(enc.dump(), Record({{"__b__", c.wire}}).dump()) << c.wire;
        // Decoding starts from the dumped text parsed again, so the bytes must survive as JSON
        // text and not just in memory.
        EXPECT_EQ(decode_tagged(Record::parse(enc.dump())), bytes(c.raw)) << c.wire;
    }
}

TEST(TaggedJson, NestedValuesAreEncodedInPlaceAndTheInputIsKept) {
    const Record in = {{"name", "Çörək"}, {"items", {1, bytes("x"), {{"k", bytes("yz")}}}},
                       {"n", nullptr}, {"ok", true}, {"price", 0.7}};
    const Record copy = in;
    const Record enc = encode_tagged(in);
    EXPECT_EQ(enc.dump(),
              R"({"name":"Çörək","items":[1,{"__b__":"eA=="},{"k":{"__b__":"eXo="}}],)"
              R"("n":null,"ok":true,"price":0.7})");
    EXPECT_EQ(in, copy);
    EXPECT_EQ(decode_tagged(enc), in);
}

TEST(TaggedJson, DateTagsGiveTheirCheckedText) {
    const char* good[][2] = {{"__dt__", "2024-01-05T10:20:30"},
                             {"__dt__", "2024-01-05T10:20:30.000005"},
                             {"__dt__", "2024-01-05T10:20:30+04:00"},
                             {"__d__", "2024-02-29"}};
    for (const auto& g : good)
        EXPECT_EQ(decode_tagged(Record{{g[0], g[1]}}), Record(g[1])) << g[1];
    EXPECT_EQ(tagged_datetime("2024-01-05T10:20:30"), (Record{{"__dt__", "2024-01-05T10:20:30"}}));
    EXPECT_EQ(tagged_date("2024-01-05"), (Record{{"__d__", "2024-01-05"}}));
}

TEST(TaggedJson, MalformedTagsAreRefusedWhole) {
    // February 30 has the right shape but is no real day, and "YQ=" is one character short of a
    // base64 group of four. In the last record the bad tag sits inside a list beside a good field,
    // and the whole decode still throws.
    const Record bad[] = {Record{{"__d__", "2024-02-30"}},
                          Record{{"__d__", "2024-2-3"}},
                          Record{{"__dt__", "2024-01-05 10:20:30"}},
                          Record{{"__dt__", "2024-01-05T25:00:00"}},
                          Record{{"__dt__", "2024-01-05T10:20:30+4"}},
                          Record{{"__b__", "YQ="}},
                          Record{{"__b__", "Y!=="}},
                          Record{{"__b__", 12}},
                          Record{{"__dt__", nullptr}},
                          Record{{"ok", 1}, {"deep", {Record{{"__d__", "x"}}}}}};
    for (const Record& b : bad) EXPECT_THROW(decode_tagged(b), ValidationError) << b.dump();
}

TEST(TaggedJson, RecordsThatAreNoTagStayRecords) {
    // A second key makes this an ordinary record, though "__dt__" holds a valid datetime.
    const Record two = {{"__dt__", "2024-01-05T10:20:30"}, {"x", 1}};
    EXPECT_EQ(decode_tagged(two), two);
    EXPECT_EQ(decode_tagged(Record::object()), Record::object());
    EXPECT_EQ(decode_tagged(Record("2024-01-05")), Record("2024-01-05"));
    EXPECT_EQ(decode_tagged(Record{{"__x__", "a"}}), (Record{{"__x__", "a"}}));
}

TEST(TaggedJson, IntegerKeysAreWrittenPlainlyAtTheTopOnly) {
    // Zeros in front, spaces around and a plus sign go, so "007" becomes "7"; "1.5", "abc" and ""
    // are no integers and stay. The nested "05" is left alone.
    const Record in = {{"12", 1}, {"-3", 2}, {"007", 3}, {" 8 ", 4}, {"1.5", 5},
                       {"abc", 6}, {"", 7},  {"+9", 8},  {"x", {{"05", 9}}}};
    const Record out = int_keys(in);
    EXPECT_EQ(out.dump(),
              R"({"12":1,"-3":2,"7":3,"8":4,"1.5":5,"abc":6,"":7,"9":8,"x":{"05":9}})");
    // Two keys of one number: the place of the first, the value of the last.
    EXPECT_EQ(int_keys(Record{{"3", "a"}, {"y", 0}, {"03", "b"}}).dump(), R"({"3":"b","y":0})");
    EXPECT_EQ(int_keys(Record::array({1, 2})), Record::array({1, 2}));
}

}  // namespace
}  // namespace varokan::net
