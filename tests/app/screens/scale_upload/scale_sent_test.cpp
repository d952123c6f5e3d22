// The record of what was last uploaded to each scale and the comparisons made with it, and
// the address check and the answer reading of the connection check.
#include "app/screens/scale_upload/scale_sent.h"

#include <gtest/gtest.h>

#include "app/screens/scale_upload/scale_ping.h"

namespace varokan::app {
namespace {

// Compares what a scale was last sent with what would be sent now. Screen rows hold a decimal
// price and upload records hold whole qəpik, and both are matched with a snapshot of name and
// qəpik pairs keyed by PLU. The stored text is JSON with one such snapshot per scale address, and
// scale_sent_with returns the updated text, which the next call must be given. The connection
// tests follow an address through the name check, the ping arguments and the reading of ping's
// answer.
Record item(Record plu, const std::string& name, double price) {
    return Record{{"PLU No", plu}, {"Name", name}, {"Unit Price", price}};
}
Record plu(int64_t n, const std::string& name, int64_t qepik) {
    return Record{{"plu", n}, {"code", "1"}, {"name", name}, {"flag", "22"}, {"price_qepik", qepik}};
}

TEST(ScaleSentRecord, UnreadableValuesAreAnEmptyRecord) {
    // The last value is valid JSON whose entry for this address is a number, so the entry's own
    // shape matters as well as the outer parse.
    for (const char* stored : {"", "{}", "not json", "[1,2]", "\"text\"", "{\"1.2.3.4\": 5}"}) {
        SCOPED_TRACE(stored);
        EXPECT_TRUE(scale_snapshot(scale_sent_record(stored), "1.2.3.4").empty());
    }
}

TEST(ScaleSentRecord, StatusOfEachRowAgainstTheSnapshot) {
    const Record snap = Record::parse(R"({"42": ["Mal eti", 1490], "7": ["Pendir", 950], "8": "bad"})");
    struct Case {
        Record row;
        // An empty status means unchanged. The price 9.499999 comes to 949.9999 qəpik and rounds
        // to 950, equal to the snapshot, where cutting off the fraction would give 949 and report
        // a change.
        const char* status;
    } cases[] = {
            {item(42, "Mal eti", 14.90), ""},
            {item(42, "Mal eti", 14.91), "chg"},      // one qəpik
            {item(42, "Mal Eti", 14.90), "chg"},      // letter case counts
            {item(7, "Pendir", 9.499999), ""},       // rounded to whole qəpik
            {item(9, "Yeni", 1.0), "new"},
            {item(8, "Pozuq", 1.0), "chg"},          // an entry that is no pair
            {item("0042", "Mal eti", 14.90), "new"}, // a PLU that is no number keys as its text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.dump());
        EXPECT_EQ(scale_status(c.row, snap), c.status);
    }
    EXPECT_EQ(scale_status_text("new", snap), "yeni");
    EXPECT_EQ(scale_status_text("chg", snap), "dəyişib");
    EXPECT_EQ(scale_status_text("", snap), "✓");
    // With an empty snapshot there is nothing to compare with, so even a "new" row shows a dash.
    EXPECT_EQ(scale_status_text("new", Record::object()), "—");
}

TEST(ScaleSentRecord, UploadsMergeIntoTheirOwnAddressOnly) {
    // Unreadable text counts as an empty record, so the first upload starts afresh. The third call
    // sends PLU 42 alone, and PLU 7 has to survive from the first.
    std::string stored = scale_sent_with("garbage", "10.0.0.5", {plu(42, "Mal eti", 1490), plu(7, "Pendir", 950)});
    stored = scale_sent_with(stored, "10.0.0.6", {plu(42, "Başqa", 100)});
    stored = scale_sent_with(stored, "10.0.0.5", {plu(42, "Mal eti", 1500)});
    const Record r = scale_sent_record(stored);
    EXPECT_EQ(r["10.0.0.5"], Record::parse(R"({"42": ["Mal eti", 1500], "7": ["Pendir", 950]})"));
    EXPECT_EQ(r["10.0.0.6"], Record::parse(R"({"42": ["Başqa", 100]})"));
    // Parsing would turn an escaped name back into the same letters, so only a search of the raw
    // text can tell the two forms apart.
    EXPECT_NE(stored.find("Başqa"), std::string::npos);  // written as itself, not escaped
}

TEST(ScaleSentRecord, OnlyNewAndChangedRecordsAreSentAgain) {
    const Record snap = Record::parse(R"({"42": ["Mal eti", 1490], "7": ["Pendir", 950]})");
    // PLU 42 matches and drops out, 7 differs by one qəpik and 9 is absent from the snapshot. The
    // order of the input is kept.
    const Records left = scale_changed({plu(42, "Mal eti", 1490), plu(7, "Pendir", 951), plu(9, "Yeni", 100)}, snap);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]["plu"], 7);
    EXPECT_EQ(left[1]["plu"], 9);
}

TEST(ScaleSentRecord, QuestionTexts) {
    EXPECT_EQ(scale_upload_question(3, true, "10.0.0.5"),
              "Yalnız dəyişən 3 mal 10.0.0.5 ünvanlı tərəziyə yazılsın?\n\nEyni PLU nömrəli köhnə mallar yenilənəcək.");
    // A result of 0 from rfind limited to position 0 means the text starts with this phrase.
    EXPECT_EQ(scale_upload_question(12, false, "10.0.0.5").rfind("12 çəki malı 10.0.0.5 ünvanlı", 0), 0u);
    EXPECT_EQ(scale_address("  10.0.0.5 \t"), "10.0.0.5");
    EXPECT_EQ(scale_address("10. 0.0.5"), "10.0.0.5");
}

TEST(ScaleConnection, OnlyAddressesAndHostNamesReachPing) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"192.168.1.50", true}, {"terezi-1.local", true}, {"S0050", true},
                 {"-c", false},          {"--help", false},        {"192.168.1.300", false},
                 {"a b", false},         {"x;reboot", false},      {"", false},
                 {"host-.x", false},     {"a..b", false},          {"$(id)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scale_address_ok(c.text), c.ok);
    }
    // The "--" ends ping's options, so what follows is taken as the destination.
    EXPECT_EQ(scale_ping_argv("10.0.0.5"), (std::vector<std::string>{"ping", "-c", "1", "-W", "1", "--", "10.0.0.5"}));
}

TEST(ScaleConnection, AnAnswerNeedsExitZeroAndTtl) {
    // Both signs are needed: the second case exits with zero but has no ttl, and the third has a
    // ttl but a failing exit code.
    EXPECT_TRUE(ping_answered(0, "64 bytes from 127.0.0.1: icmp_seq=1 ttl=64 time=0.03 ms"));
    EXPECT_FALSE(ping_answered(0, "From 10.0.0.1 icmp_seq=1 Destination Host Unreachable"));
    EXPECT_FALSE(ping_answered(1, "ttl=64"));
}

TEST(ScaleConnection, LoopbackAnswersAndAnOptionNeverRuns) {
    EXPECT_TRUE(scale_answers("127.0.0.1"));
    EXPECT_FALSE(scale_answers("-h"));
}

}  // namespace
}  // namespace varokan::app
