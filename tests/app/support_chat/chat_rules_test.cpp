// The support chat's rules without a window: the bubble's columns, height estimate, file
// sizes, footers and wheel steps, the screenshot's size, label and JPEG, and the author.
#include <gtest/gtest.h>

#include "app/support_chat/chat_bubble.h"
#include "app/support_chat/chat_shot.h"
#include "app/support_chat/chat_window.h"
#include "ui/images.h"

namespace varokan::app {
namespace {

// Repeats a whole string and not a char, so a letter of several UTF-8 bytes can be repeated too. A
// count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(ChatBubbleRules, ColumnsFollowTheLongestLineWithinFourAndFortySix) {
    const struct {
        std::string text;
        int columns;
    } cases[] = {
        {"a", 4},
        {"", 4},
        {"abc", 4},
        {"abcd", 5},
        {repeat("x", 45), 46},
        {repeat("x", 46), 46},
        {repeat("ş", 200), 46},
        {"qısa\n" + repeat("ə", 20) + "\n", 21},  // letters, not bytes
        {"ab\r\ncd", 4},
    };
    // The width is the longest line's letters plus one, held between 4 and 46: "abcd" gives 5, 45
    // letters give 46, and 46 letters would give 47 but stay at 46. Twenty "ə" give 21, where
    // counting bytes would give 41.
    for (const auto& c : cases) EXPECT_EQ(chat_text_columns(c.text), c.columns) << c.text;
}

TEST(ChatBubbleRules, LinesAndTheHeightEstimate) {
    EXPECT_EQ(chat_text_lines("bir\n\nüç").size(), 3u);
    // Only the line feed splits; a carriage return stays at the end of its line, and empty lines
    // are kept.
    EXPECT_EQ(chat_text_lines("bir\r\niki"), (std::vector<std::string>{"bir\r", "iki"}));
    const struct {
        std::string text;
        int columns, lines;
    } cases[] = {
        {"a", 4, 1},
        {"a\nb\nc", 4, 3},
        {"a\n\nc", 4, 3},
        {repeat("x", 92), 46, 3},
        {repeat("x", 91), 46, 2},
    };
    // Each line takes its letters divided by the columns, rounded down, plus one. So 91 letters in
    // 46 columns take 1 + 1 = 2 rows, and 92, which fill two rows exactly, count as 3. An empty
    // line takes one row.
    for (const auto& c : cases) EXPECT_EQ(chat_height_estimate(c.text, c.columns), c.lines) << c.text;
}

TEST(ChatBubbleRules, FileSizesNamesFootersAndWheelSteps) {
    const struct {
        Record size;
        std::string text;
    } sizes[] = {
        {Record(), "1 KB"},       {0, "1 KB"},           {1536, "1 KB"},      {1048575, "1023 KB"},
        {1048576, "1.0 MB"},      {1572864, "1.5 MB"},   {"2048", "2 KB"},    {"çox", "1 KB"},
        {-5, "1 KB"},             {5.9e6, "5.6 MB"},
    };
    // Below 1048576 bytes the size is in whole KB, rounded down but at least 1: 1536 gives 1, and
    // 1048575 gives 1023. From there it is in MB with one decimal: 5.9e6 / 1048576 is about 5.63,
    // shown as 5.6. Digits in a string count as a number; null, other text and negative values
    // show 1 KB.
    for (const auto& c : sizes) EXPECT_EQ(chat_file_size_text(c.size), c.text) << c.size.dump();

    const std::string long_name = repeat("a", 40) + repeat("ə", 20);
    // The name is cut to 48 letters, here 40 + 8. Counting bytes would keep only four of the
    // two-byte "ə".
    EXPECT_EQ(chat_file_button_text({{"name", long_name}, {"size", 1572864}}),
              "📎  " + repeat("a", 40) + repeat("ə", 8) + "   (1.5 MB)   ⬇ Yüklə");
    EXPECT_EQ(chat_file_button_text({{"name", "hesab.pdf"}}), "📎  hesab.pdf   (1 KB)   ⬇ Yüklə");

    const struct {
        Record m;
        std::string footer;
    } footers[] = {
        {{{"dir", "in"}, {"seen", true}}, "  ✓✓"},
        {{{"dir", "in"}, {"at", "31.12 10:00"}, {"seen", 0}}, "31.12 10:00  ✓"},
        {{{"dir", "in"}, {"at", "10:00"}, {"seen", 1}}, "10:00  ✓✓"},
        {{{"dir", "out"}}, "Varokan  •  "},
        {{{"at", "10:01"}}, "Varokan  •  10:01"},
        {{{"dir", "IN"}, {"at", "x"}, {"seen", true}}, "Varokan  •  x"},
    };
    // Only the exact value "in" marks the shop's own message, which gets two ticks when seen is
    // set and one when it is not. Anything else, a missing dir and "IN" included, is signed as
    // support. A missing time leaves its place empty.
    for (const auto& c : footers) EXPECT_EQ(chat_footer_text(c.m), c.footer) << c.m.dump();

    EXPECT_TRUE(chat_own_message({{"dir", "in"}}));
    EXPECT_FALSE(chat_own_message(Record::object()));
    // One step is 120, with the sign turned round and the remainder dropped toward zero, so -240
    // gives 2 while 60 and -119 give 0.
    for (const auto& [delta, units] : std::vector<std::pair<int, int>>{{120, -1}, {-240, 2}, {60, 0}, {-119, 0}, {0, 0}})
        EXPECT_EQ(chat_wheel_units(delta), units) << delta;
}

TEST(ChatBubbleRules, AValueIsSetUnlessNullFalseZeroOrEmpty) {
    const Record m{{"a", nullptr}, {"b", false}, {"c", 0}, {"d", ""},   {"e", Record::array()},
                   {"f", "x"},     {"g", 1},     {"h", true}, {"i", 0.5}, {"j", Record{{"k", 1}}}};
    // A missing key counts the same as an empty value. 0.5 below is set, so a number must not be
    // cut to a whole one before the test.
    for (const char* k : {"a", "b", "c", "d", "e", "missing"}) EXPECT_FALSE(chat_value_set(m, k)) << k;
    for (const char* k : {"f", "g", "h", "i", "j"}) EXPECT_TRUE(chat_value_set(m, k)) << k;
}

TEST(ChatShotRules, OnlyAPictureWiderThan1600IsScaledDown) {
    const struct {
        int w, h, sent_w, sent_h;
    } cases[] = {
        {1920, 1080, 1600, 900}, {1601, 900, 1600, 899}, {3000, 1000, 1600, 533},
        {1600, 1000, 1600, 1000}, {1280, 2000, 1280, 2000}, {100000, 60000, 1600, 960},
    };
    // The height follows the width: 900 * 1600 / 1601 is about 899.4 and becomes 899. Height alone
    // sets off no scaling, so 1280×2000 stays as it is.
    for (const auto& c : cases)
        EXPECT_EQ(chat_shot_size(c.w, c.h), std::make_pair(c.sent_w, c.sent_h)) << c.w << "×" << c.h;
    EXPECT_EQ(chat_shot_label(204800), "📷 Ekran şəkli əlavə olundu (200 KB)");
    // Whole KB rounded down without a minimum of 1, unlike the size on a file button, so 1023
    // bytes show as 0.
    EXPECT_EQ(chat_shot_label(1023), "📷 Ekran şəkli əlavə olundu (0 KB)");
}

TEST(ChatShotRules, TheJpegHasTheSentSizeAndAnEmptyPictureIsRefused) {
    platform::RgbImage wide(1920, 1080);
    for (int y = 0; y < wide.height; ++y)
        for (int x = 0; x < wide.width; ++x) {
            uint8_t* p = wide.at(x, y);
            // The first two channels vary with the position and wrap at 256, while the third is
            // 200 everywhere, so its value after scaling is known at each point.
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 200;
        }
    const std::string jpeg = chat_shot_jpeg(wide);
    ASSERT_GE(jpeg.size(), 3u);
    // The three bytes with which a JPEG file begins.
    EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(ui::declared_picture_size(jpeg), std::make_pair(1600LL, 900LL));
    const ui::Pixels back = ui::decode_picture(jpeg);
    ASSERT_FALSE(back.empty());
    // JPEG is lossy, so the channel is compared within 8 levels and not exactly.
    EXPECT_NEAR(back.at(800, 450)[2], 200, 8) << "the colours survive the scaling";

    platform::RgbImage small(300, 200);
    EXPECT_EQ(ui::declared_picture_size(chat_shot_jpeg(small)), std::make_pair(300LL, 200LL));
    // A picture without pixels is an exception and not an empty string, which a caller could send
    // by mistake.
    EXPECT_THROW(chat_shot_jpeg(platform::RgbImage()), std::runtime_error);
}

TEST(ChatSendRules, TheAuthorIsTheFullNameElseTheUserNameCutToEighty) {
    const struct {
        Record user;
        std::string author;
    } cases[] = {
        {{{"full_name", "Aysel Quliyeva"}, {"username", "admin1"}}, "Aysel Quliyeva"},
        {{{"full_name", ""}, {"username", "admin1"}}, "admin1"},
        {{{"username", "admin1"}}, "admin1"},
        {Record(), ""},
        {{{"full_name", repeat("ş", 100)}}, repeat("ş", 80)},
    };
    // An empty full name falls back to the user name just as a missing one does, and without
    // either the author is empty. The cut counts letters: 80 "ş" are 160 bytes.
    for (const auto& c : cases) EXPECT_EQ(chat_author(c.user), c.author) << c.user.dump();
}

}  // namespace
}  // namespace varokan::app
