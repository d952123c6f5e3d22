// Reading GS1 element strings the way scanners type them: symbology identifiers, separator
// stand-ins, lost separators, long values and expiry dates.
#include "store/gs1_fields.h"

#include <gtest/gtest.h>

namespace varokan {
namespace {

const std::string GS = "\x1d";

struct Gs1Case {
    std::string text;
    std::string gtin, ean, serial, batch, expiry;
};

void expect_fields(const Gs1Case& c) {
    SCOPED_TRACE(c.text);
    const std::optional<Gs1Fields> f = parse_gs1(c.text);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->gtin, c.gtin);
    EXPECT_EQ(f->ean, c.ean);
    EXPECT_EQ(f->serial, c.serial);
    EXPECT_EQ(f->batch, c.batch);
    EXPECT_EQ(f->expiry, c.expiry);
}

const std::string GTIN = "04760123456789";
const std::string EAN = "4760123456789";

TEST(Gs1Fields, SeparatorsLostOrStoodInForReadAlike) {
    const Gs1Case cases[] = {
        {"]d201" + GTIN + "21ABC123" + GS + "1728063010L7788", GTIN, EAN, "ABC123", "L7788", "2028-06-30"},
        {"]d201" + GTIN + "21ABC123" + "1728063010L7788", GTIN, EAN, "ABC123", "L7788", "2028-06-30"},
        {"]d201" + GTIN + "21ABC123|1728063010L7788", GTIN, EAN, "ABC123", "L7788", "2028-06-30"},
        {"  ]C101" + GTIN + "21ABC123^1728063010L7788 ", GTIN, EAN, "ABC123", "L7788", "2028-06-30"},
        {GS + "~01" + GTIN + "17250630", GTIN, EAN, "", "", "2025-06-30"},
        {"0114760123456786" "17250630", "14760123456786", "14760123456786", "", "", "2025-06-30"},
        // AI 11 is stepped over; a repeated AI keeps its last value.
        {"01" + GTIN + "1125010117280630" "10AB", GTIN, EAN, "", "AB", "2028-06-30"},
        {"01" + GTIN + "10A" + GS + "10B", GTIN, EAN, "", "B", ""},
        // A "~" inside a value is a separator: the serial ends there and the lone B ends reading.
        {"01" + GTIN + "21A~B", GTIN, EAN, "A", "", ""},
        // An unknown AI ends the reading; what follows is lost.
        {"01" + GTIN + "30" "12" "17280630", GTIN, EAN, "", "", ""},
        // A damaged fixed field ends the reading and keeps what came before.
        {"01" + GTIN + "21S1" + GS + "172506", GTIN, EAN, "S1", "", ""},
        // "17" inside a serial is taken as the expiry only with a real month and a known AI or the end after it.
        {"01" + GTIN + "21X17991310AB", GTIN, EAN, "X17991310AB", "", ""},
        {"01" + GTIN + "21X17281231", GTIN, EAN, "X", "", "2028-12-31"},
        {"01" + GTIN + "21X172812", GTIN, EAN, "X172812", "", ""},
    };
    for (const Gs1Case& c : cases) expect_fields(c);
}

TEST(Gs1Fields, LongValuesAreCutAtTwentyAndTheSearchReachesNoFurther) {
    const std::string batch25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    expect_fields({"01" + GTIN + "10" + batch25 + GS + "17280630", GTIN, EAN, "", batch25.substr(0, 20), "2028-06-30"});
    // Without the separator the AI 17 lies past the 20 characters searched: no expiry.
    expect_fields({"01" + GTIN + "10" + batch25 + "17280630", GTIN, EAN, "", batch25.substr(0, 20), ""});
}

TEST(Gs1Fields, ExpiryDatesWithDayZeroAndImpossibleDays) {
    const std::pair<std::string, std::string> cases[] = {
        {"250200", "2025-02-28"}, {"240200", "2024-02-29"}, {"251200", "2025-12-31"},
        {"241200", "2024-12-31"}, {"991231", "2099-12-31"}, {"250230", ""},
        {"230229", ""},           {"251331", ""},           {"250001", ""},
        {"240431", ""},
    };
    for (const auto& [date, want] : cases) {
        const auto f = parse_gs1("01" + GTIN + "17" + date);
        ASSERT_TRUE(f) << date;
        EXPECT_EQ(f->expiry, want) << date;
    }
}

TEST(Gs1Fields, TextsThatAreNoElementStrings) {
    const std::string refused[] = {
        "",
        "01" + GTIN,                          // 16 characters
        "01" + GTIN + "99",                   // no expiry, serial or batch after the GTIN
        "02" + GTIN + "17250630",             // another first AI
        "]e001" + GTIN + "17250630",          // another symbology identifier
        "]d2 01" + GTIN + "17250630",         // a space after the identifier
        "]D201" + GTIN + "17250630",          // identifiers are case-sensitive
        "01047601234567A917250630",           // a letter in the GTIN
        "4760123456789",
    };
    for (const std::string& t : refused) EXPECT_FALSE(parse_gs1(t)) << t;
    // Four digits of an expiry give the GTIN fields and no date.
    const auto short_date = parse_gs1("01" + GTIN + "172506");
    ASSERT_TRUE(short_date);
    EXPECT_EQ(short_date->ean, EAN);
    EXPECT_EQ(short_date->expiry, "");
}

}  // namespace
}  // namespace varokan
