// DIGI F25 records: the fixed layout of one record, the range checks of PLU and price, the
// item code and prefix fallbacks, the ASCII name, and the joined file text.
#include "devices/digi_f25.h"

#include <gtest/gtest.h>

#include "store/errors.h"

namespace varokan::devices {
namespace {

std::string spaces_hex(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "20";
    return s;
}

// The tests below cut fields out of a record by position: PLU at 0, price at 22, prefix at 34,
// item code at 36 and name at 56. The name takes 34 hex digits for 17 characters, here four
// letters and 13 spaces. The std::string around the name is needed because two literals cannot be
// added with +.
const std::string ALMA_RECORD = "00000012" "002F7C000D2004" "00000350" "1105" "22" "00012" "00000010000" "0711" +
                                std::string("416C6D61") + spaces_hex(13) + "0C00";

// An empty result means that the record was accepted; an exception of another type passes through
// and fails the test.
std::string error_of(const Record& plu, const Record& price) {
    try {
        f25_record(plu, "X", price);
    } catch (const ValidationError& e) {
        return e.what();
    }
    return "";
}

TEST(DigiF25, TheExampleRecord) {
    EXPECT_EQ(f25_record("12", "Alma", "350", "22", "12"), ALMA_RECORD);
    EXPECT_EQ(ALMA_RECORD.size(), 94u);
    EXPECT_EQ(f25_record(12, "Alma", 350.0, "22", 12), ALMA_RECORD);
}

TEST(DigiF25, RangesOfPluAndPrice) {
    EXPECT_EQ(f25_record(1, "X", 0).substr(0, 8), "00000001");
    EXPECT_EQ(f25_record(99999, "X", 99999999).substr(0, 30), "00099999002F7C000D200499999999");
    const std::pair<std::pair<Record, Record>, std::string> cases[] = {
        {{0, 1}, "PLU 0: 1–99999 olmalıdır"},
        {{100000, 1}, "PLU 100000: 1–99999 olmalıdır"},
        {{12, 100000000}, "PLU 12: qiymət çox böyükdür"},
        {{12, -1}, "PLU 12: qiymət çox böyükdür"},
        {{0, 100000000}, "PLU 0: 1–99999 olmalıdır"},  // the PLU is checked first
        {{"12.9", 1}, ""},                              // a text is read as digits
    };
    for (const auto& [args, want] : cases) {
        const std::string got = error_of(args.first, args.second);
        // An empty text in the table does not stand for success: the record must still be refused,
        // only the wording is left open.
        if (want.empty())
            EXPECT_FALSE(got.empty()) << "a text with a point is no whole number";
        else
            EXPECT_EQ(got, want);
    }
    // Numbers lose their fraction instead of being rounded, 12.9 to 12 and 350.7 to 350, while the
    // text "12.9" above is refused.
    EXPECT_EQ(f25_record(12.9, "X", 350.7).substr(0, 30), "00000012002F7C000D200400000350");
}

TEST(DigiF25, ItemCodeAndPrefixFallBackToThePluAnd22) {
    // Up to five digits are padded with zeros. Zero, a sixth digit, a letter, an empty text or
    // null gives the PLU instead.
    const std::pair<Record, std::string> codes[] = {
        {"345", "00345"}, {"00345", "00345"}, {"0", "00012"}, {"123456", "00012"},
        {"12a", "00012"}, {"", "00012"},      {nullptr, "00012"},
    };
    for (const auto& [code, want] : codes) EXPECT_EQ(f25_record(12, "X", 1, "22", code).substr(36, 5), want) << code.dump();
    // Unlike the item code, a prefix that is too long does not fall back: "123" keeps its last two
    // digits.
    const std::pair<Record, std::string> flags[] = {
        {"27", "27"}, {"2", "02"}, {"123", "23"}, {7, "07"}, {"2a", "22"}, {"", "22"}, {nullptr, "22"},
    };
    for (const auto& [flag, want] : flags) EXPECT_EQ(f25_record(12, "X", 1, flag).substr(34, 2), want) << flag.dump();
    // build_f25 without the optional keys: prefix 22 and the PLU as item code.
    const std::string bare = build_f25({Record{{"plu", 5}, {"name", "X"}, {"price_qepik", 1}}});
    EXPECT_EQ(bare.substr(34, 7), "2200005");
}

TEST(DigiF25, NamesAreSeventeenPrintableAsciiCharacters) {
    // Trimming and folding come before the cut to 17. In the last case the tab and № turn into one
    // space each, so the 1 stays fifth; № counts once although it has three bytes in UTF-8.
    const std::pair<Record, std::string> cases[] = {
        {"Şəkər tozu", "Seker tozu       "},
        {"  Alma  ", "Alma             "},
        {"", "                 "},
        {nullptr, "                 "},
        {"Сыр", "                 "},
        {"Pomidor çeri, qırmızı (Türkiyə)", "Pomidor ceri, qir"},
        {"Su\t№1 ₼", "Su  1            "},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(ascii_name(name), want) << name.dump();
    EXPECT_EQ(f25_record(12, "Şəkər tozu", 1).substr(56, 34), "53656B657220746F7A7520202020202020");
}

TEST(DigiF25, TheFileIsTheRecordsJoined) {
    EXPECT_EQ(build_f25({}), "");
    const Records two = {Record{{"plu", 12}, {"name", "Alma"}, {"price_qepik", 350}, {"flag", "22"}, {"code", "12"}},
                         Record{{"plu", 13}, {"name", "Armud"}, {"price_qepik", 200}, {"flag", "22"}, {"code", "13"}}};
    const std::string text = build_f25(two);
    // Two records of 94 with nothing between them. The check stops the test here because substr
    // would throw on a text shorter than its start position.
    ASSERT_EQ(text.size(), 188u);
    EXPECT_EQ(text.substr(0, 94), ALMA_RECORD);
    EXPECT_EQ(text.substr(94, 8), "00000013");
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // A bad record anywhere fails the whole file.
    Records bad = two;
    // The second record is the bad one, so a good first record must not come back alone.
    bad[1]["plu"] = 0;
    EXPECT_THROW(build_f25(bad), ValidationError);
}

}  // namespace
}  // namespace varokan::devices
