// The question window's texts as tables: the display of answer values, the table columns,
// the chips and the recent list, the workbook's file name and column widths, and the
// supplier order message with its chat link.
#include "app/screens/ai_report/ai_report_texts.h"

#include <gtest/gtest.h>

#include "store/text_fold.h"

namespace varokan::app {
namespace {

// A fixed day, so the expected file names and messages do not change with the date of the run.
const Day NEW_YEAR{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{31}};

// The stored type decides the form. A whole double below 1000 loses its decimals, one from 1000 on
// gets two decimals and group blanks, and an integer is printed as it is. The double 2.675 lies
// slightly below its written value, so plain rounding of the binary number would give 2.67.
TEST(AiFormat, ValuesShowAsTheTableAndChartShowThem) {
    const struct {
        Record v;
        const char* want;
    } cases[] = {
        {nullptr, ""},          {0.0, "0"},
        {-0.0, "0"},            {150.0, "150"},
        {-3.0, "-3"},           {62.5, "62.50"},
        {-0.5, "-0.50"},        {1000.0, "1 000.00"},
        {1234.5, "1 234.50"},   {-1234.5, "-1 234.50"},
        {-1234567.891, "-1 234 567.89"},
        {999.999, "1000.00"},  // the 1000 test is made before rounding: no group blank
        {2.675, "2.68"},        // halves go up as money does, as on the receipts
        {0.125, "0.13"},
        {12345, "12345"},       // integers are never grouped
        {"abc", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(_ai_fmt(c.v), c.want) << c.v.dump();
}

TEST(AiColumns, WidthsFollowTheWindowAndTheMarkerLayout) {
    const auto widths = [](const ColumnDefs& cols) {
        std::vector<int> out;
        for (const ColumnDef& c : cols) out.push_back(c.width);
        return out;
    };
    // Four columns get 260 each, less than an equal quarter of 1180, which is 295. Twelve get 91
    // and thirteen 90.
    EXPECT_EQ(widths(ai_columns(Texts(4, "A"), 1180)), std::vector<int>(4, 260));
    EXPECT_EQ(widths(ai_columns(Texts(12, "A"), 1180)), std::vector<int>(12, 91));
    EXPECT_EQ(widths(ai_columns(Texts(13, "A"), 1180)), std::vector<int>(13, 90));
    // An answer without headings still yields one column, headed by a dash.
    const ColumnDefs none = ai_columns({}, 1180);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].heading, "—");
    // An empty first heading selects the marker layout, which drops the later headings X and Y.
    const ColumnDefs marker = ai_columns({"", "Məlumat", "X", "Y"}, 1180);
    ASSERT_EQ(marker.size(), 2u) << "only the icon column and the second heading";
    EXPECT_EQ(marker[0].width, 50);
    EXPECT_EQ(marker[1].width, 1020);
    EXPECT_EQ(marker[1].heading, "Məlumat");
    const ColumnDefs plain = ai_columns({"Mal", "Say"}, 1180);
    // Ids follow the position. The first column takes the spare width, and the second is aligned
    // right and keeps its own.
    EXPECT_EQ(plain[0].id, "c0");
    EXPECT_TRUE(plain[0].stretch);
    EXPECT_EQ(plain[1].anchor, "e");
    EXPECT_FALSE(plain[1].stretch);
}

TEST(AiChips, AtMostFourRecentThatAreNoExamplesThenExamplesUpToTen) {
    const Texts ex = {"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "e10", "e11"};
    // "e2" is skipped because it is an example, so r1 to r4 fill the four recent places and r5 is
    // left out. The other six of the ten places go to examples, starting with e1.
    const auto chips = ai_chips(R"(["r1","e2","r2","r3","r4","r5"])", ex);
    ASSERT_EQ(chips.size(), 10u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(chips[i].question, "r" + std::to_string(i + 1));
        EXPECT_TRUE(chips[i].recent);
    }
    EXPECT_EQ(chips[4].question, "e1");
    EXPECT_FALSE(chips[4].recent);
    // Broken JSON, empty text, null and an object in place of a list all count as no recent
    // questions, and the examples fill the ten places.
    for (const Record& bad : {Record("nope{"), Record(""), Record(nullptr), Record("{\"a\":1}")}) {
        const auto plain = ai_chips(bad, ex);
        ASSERT_EQ(plain.size(), 10u) << bad.dump();
        EXPECT_FALSE(plain[0].recent) << bad.dump();
    }
}

TEST(AiRecent, NewestFirstNoRepeatsAtMostEightLettersKept) {
    // A repeated question moves to the front instead of appearing twice. With eight stored, the
    // ninth pushes out the oldest, "8". Text that is not JSON is replaced by a new list.
    const struct {
        Record stored;
        const char* q;
        const char* want;
    } cases[] = {
        {"", "Bu gün satış", R"(["Bu gün satış"])"},
        {R"(["a","b","c"])", "b", R"(["b","a","c"])"},
        {R"(["a","b"])", "A", R"(["A","a","b"])"},  // letter case makes another question
        {R"(["1","2","3","4","5","6","7","8"])", "9", R"(["9","1","2","3","4","5","6","7"])"},
        {"not json", "x", R"(["x"])"},
    };
    for (const auto& c : cases) EXPECT_EQ(ai_recent_after(c.stored, c.q), c.want) << c.stored.dump();
}

TEST(AiExportName, TitleKeepsLettersDigitsBlanksAndDashes) {
    // The long dash is dropped but the blanks on both sides stay, hence the double blank in the
    // first name; the hyphen and the underscore are kept. A title with nothing left becomes "AI
    // hesabat", and a long one is cut to 60 characters before the date is added.
    const struct {
        std::string title;
        std::string want;
    } cases[] = {
        {"Satış — bu ay", "Satış  bu ay 31.12.2026.xlsx"},
        {"Ağıllı sifariş: «Alfa MMC» (₼)", "Ağıllı sifariş Alfa MMC 31.12.2026.xlsx"},
        {"—/.:", "AI hesabat 31.12.2026.xlsx"},
        {"", "AI hesabat 31.12.2026.xlsx"},
        {std::string(70, 'x'), std::string(60, 'x') + " 31.12.2026.xlsx"},
        {"  ölçü_1-2  ", "ölçü_1-2 31.12.2026.xlsx"},
    };
    for (const auto& c : cases) EXPECT_EQ(ai_export_name(c.title, NEW_YEAR), c.want) << c.title;
    // The width is the heading's length plus 6, and at least 12: "Mal" would give 9 and gets 12,
    // while 15 characters give 21.
    EXPECT_EQ(ai_export_width("Mal"), 12);
    EXPECT_EQ(ai_export_width("Gündə satılır ₼"), 21);
    EXPECT_EQ(ai_export_width(std::string(39, 'a')), 45);
    EXPECT_EQ(ai_export_width("Ödəniş növü"), 17) << "characters, not bytes";
}

TEST(AiOrder, MessageLinesAndTheChatLink) {
    const Texts cols = {"Mal", "Firma", "Gündə satılır", "Qalıq", "Neçə günə çatır", "Sifariş et", "Təxmini ₼"};
    const Records rows = {Record::array({"Çay", "Alfa", 1.5, 2, 1.3, 12, 30.0}),
                          Record::array({"Qənd", "Alfa", 2.0, 0, 0, 1500.0, 900.0}),
                          Record::array({"Duz", "Alfa", 0.5, 1, 2, 2.5, 1.0})};
    // The quantity comes from the "Sifariş et" column and is displayed like the table's values:
    // the integer 12 stays bare, while the doubles show as 1 500.00 and 2.50. The shop's name
    // loses its outer blanks.
    EXPECT_EQ(ai_order_message("  Sahil market ", cols, rows, NEW_YEAR),
              "Salam! Sahil market — sifariş (31.12.2026):\n\n1. Çay — 12\n2. Qənd — 1 500.00\n"
              "3. Duz — 2.50\n\nTəşəkkür edirik!");
    EXPECT_EQ(ai_order_message("", {"Mal"}, {Record::array({"Su", 1, 2, 3, 4, 7})}, NEW_YEAR),
              "Salam! sifariş (31.12.2026):\n\n1. Su — 7\n\nTəşəkkür edirik!")
        << "no name, no dash; the quantity from the sixth value without the heading";
    // The text is percent-encoded byte by byte in UTF-8, so "Ç" becomes %C3%87. A blank is %20,
    // not a plus sign, and a line break is %0A.
    EXPECT_EQ(ai_order_link("994501234567", "Salam!\n1. Çay — 2"),
              "https://wa.me/994501234567?text=Salam%21%0A1.%20%C3%87ay%20%E2%80%94%202");
    EXPECT_EQ(ai_order_link("", "a b"), "https://wa.me/?text=a%20b");
}

}  // namespace
}  // namespace varokan::app
