// The customer display's rules without its window: the settings file and how each
// setting counts, the card's record, the monitor chosen, the sizes and texts drawn, the
// picture list and the fitted picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/screens/customer_display/display_settings.h"
#include "app/screens/customer_display/display_target.h"
#include "app/screens/customer_display/display_view.h"
#include "app/screens/customer_display/slides.h"
#include "tests/customer_display/test_pictures.h"
#include "tests/store/store_fixture.h"

namespace varokan::app::cdisp {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged, so the tests can compare the file exactly. A missing file gives an
// empty string.
std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CdSettingsFile, ReadsWhatIsThereOverTheDefaults) {
    struct Case {
        std::string what, text;
        Record want;
    };
    const Record defaults = default_settings();
    Record only_on = defaults;
    only_on["on"] = true;
    // Stored values replace the defaults without any conversion: "10" stays a text and null stays
    // null. Making them usable is left to readers such as slide_seconds and welcome_text.
    Record kept = defaults;
    kept["secs"] = "10";
    kept["welcome"] = nullptr;
    kept["extra"] = 1;
    const std::vector<Case> cases = {
        {"no file", "", defaults},
        {"empty file", "\n", defaults},
        {"broken JSON", "{on: yes", defaults},
        {"an array", "[1, 2]", defaults},
        {"a number", "7", defaults},
        {"only on", R"({"on": true})", only_on},
        {"values kept as they are, unknown keys too",
         R"({"secs": "10", "welcome": null, "extra": 1})", kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        // The case's name decides whether a file is made at all, so renaming "no file" would turn
        // it into a second empty-file case.
        if (c.what != "no file") std::ofstream(dir.path() / SETTINGS_FILE) << c.text;
        EXPECT_EQ(read_settings(dir.path().string()), c.want);
    }
}

TEST(CdSettingsFile, WritesOneKeyALineWithLettersAsTheyAre) {
    testing::TempDir dir;
    // The record already holds converted values: the label "Sağdakı monitor" becomes "right" and
    // the typed "10" becomes the number 10, which is why the file shows it without quotes.
    const Record rec =
        card_settings(true, "Sağdakı monitor", "/home/kassa/Reklam", "10", "Xoş gəldiniz, şəhər!");
    write_settings(dir.path().string(), rec);
    EXPECT_EQ(file_text(dir.path() / SETTINGS_FILE),
              "{\n \"on\": true,\n \"where\": \"right\",\n \"folder\": \"/home/kassa/Reklam\",\n "
              "\"secs\": 10,\n"
              " \"welcome\": \"Xoş gəldiniz, şəhər!\"\n}");
    EXPECT_EQ(read_settings(dir.path().string()), rec);
    // The new text is first written to this neighbour of the settings file, and nothing of it may
    // remain after a successful write.
    EXPECT_FALSE(fs::exists(dir.path() / (std::string(SETTINGS_FILE) + ".new")));
}

TEST(CdSettingsFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    testing::TempDir dir;
    write_settings(dir.path().string(), card_settings(true, "Pəncərə", "", "6", ""));
    const std::string before = file_text(dir.path() / SETTINGS_FILE);
    // The new text cannot be made beside the file: a folder stands where it would go.
    fs::create_directory(dir.path() / (std::string(SETTINGS_FILE) + ".new"));
    EXPECT_THROW(
        write_settings(dir.path().string(), card_settings(false, "Avtomatik", "", "6", "")),
        std::runtime_error);
    EXPECT_EQ(file_text(dir.path() / SETTINGS_FILE), before);
    // A missing folder is an error. It is not created on the way.
    EXPECT_THROW(write_settings((dir.path() / "yoxdur").string(), default_settings()),
                 std::runtime_error);
}

TEST(CdSettingsFile, EachSettingCountsAsItsUserReadsIt) {
    struct Case {
        Record secs;
        int want;
    };
    // Null, zero, an empty text, a boolean and anything unreadable count as 6. Other numbers are
    // cut to whole seconds and held between 3 and 86400: 7.9 gives 7, -5 gives 3 and 1e300 gives
    // the upper limit instead of overflowing.
    const std::vector<Case> secs = {{Record(), 6},
                                    {0, 6},
                                    {"", 6},
                                    {1, 3},
                                    {2, 3},
                                    {10, 10},
                                    {7.9, 7},
                                    {"10", 10},
                                    {"abc", 6},
                                    {"7x", 6},
                                    {Record::array(), 6},
                                    {-5, 3},
                                    {true, 6},
                                    {1e300, 86400}};
    for (const Case& c : secs)
        EXPECT_EQ(slide_seconds(Record{{"secs", c.secs}}), c.want) << c.secs.dump();
    EXPECT_EQ(slide_seconds(Record::object()), 6);

    EXPECT_TRUE(display_on(Record{{"on", true}}));
    // The number 1 counts as on too, so the stored value need not be a boolean.
    EXPECT_TRUE(display_on(Record{{"on", 1}}));
    EXPECT_FALSE(display_on(Record{{"on", nullptr}}));
    EXPECT_FALSE(display_on(Record::object()));
    EXPECT_EQ(welcome_text(Record{{"welcome", nullptr}}), DEFAULT_WELCOME);
    // An empty greeting in the file shows the default as well, so the display is not left without
    // a text.
    EXPECT_EQ(welcome_text(Record{{"welcome", ""}}), DEFAULT_WELCOME);
    EXPECT_EQ(welcome_text(Record{{"welcome", "Salam"}}), "Salam");
    EXPECT_EQ(advert_folder(Record{{"folder", nullptr}}), "");
    // A folder that is not a text is treated as no folder, not as an error.
    EXPECT_EQ(advert_folder(Record{{"folder", 5}}), "");
}

TEST(CdSettingsFile, TheCardsRecordFromWhatWasTyped) {
    struct Case {
        std::string secs;
        long long want;
    };
    // Typed text must be a whole number once the blanks around it are trimmed, otherwise 6 is
    // kept. The range here is 3 to 120, and a number too long for an integer still gives 120.
    // Unlike a stored 0, which slide_seconds reads as 6, a typed "0" is raised to 3.
    for (const Case& c : std::vector<Case>{{"500", 120},
                                           {"2", 3},
                                           {"0", 3},
                                           {"abc", 6},
                                           {"7.5", 6},
                                           {"", 6},
                                           {" 10 ", 10},
                                           {"-4", 3},
                                           {"+5", 5},
                                           {"99999999999999999999", 120},
                                           {"1 0", 6}})
        EXPECT_EQ(card_settings(false, "Avtomatik", "", c.secs, "x")["secs"], c.want)
            << '"' << c.secs << '"';

    const std::string seventy(70, 'a');
    EXPECT_EQ(card_settings(false, "", "", "6", "")["welcome"], DEFAULT_WELCOME);
    EXPECT_EQ(card_settings(false, "", "", "6", seventy)["welcome"], std::string(60, 'a'));
    EXPECT_EQ(card_settings(false, "", "", "6", "  Salam  ")["welcome"], "Salam");
    // Only a truly empty field is replaced by the default here. Blanks are trimmed to an empty
    // text and stored so, and welcome_text then turns that into the default on reading.
    EXPECT_EQ(card_settings(false, "", "", "6", "   ")["welcome"], "");
    // Sixty letters, not sixty bytes.
    std::string az;
    for (int i = 0; i < 65; ++i) az += "ə";
    // The letter takes two bytes in UTF-8, so sixty of them are the first 120 bytes. Cutting by
    // bytes would keep only thirty.
    EXPECT_EQ(card_settings(false, "", "", "6", az)["welcome"], az.substr(0, 120));

    // Label and stored value must convert both ways for each placement, or the card would show a
    // different choice from the one saved.
    for (const Placement& p : placements()) {
        EXPECT_EQ(placement_label(Record(p.where)), p.label);
        EXPECT_EQ(card_settings(true, p.label, "", "6", "")["where"], p.where);
    }
    EXPECT_EQ(placement_label(Record("yuxarı")), "Avtomatik");
    EXPECT_EQ(placement_label(Record()), "Avtomatik");
    EXPECT_EQ(card_settings(true, "nə isə", "", "6", "")["where"], "auto");
    const Record rec = card_settings(true, "Pəncərə", "/x", "6", "");
    std::vector<std::string> keys;
    for (auto it = rec.begin(); it != rec.end(); ++it) keys.push_back(it.key());
    // The keys are compared in iteration order, which is also the order of the lines in the
    // written file. A record that sorted its keys would start with "folder" and fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"on", "where", "folder", "secs", "welcome"}));
}

TEST(CdTarget, TheMonitorForEachPlacement) {
    using M = platform::MonitorArea;
    const M primary{0, 0, 1920, 1080, true};
    const M left{-1920, 0, 1920, 1080, false}, right{1920, 0, 1920, 1080, false};
    struct Case {
        std::string what, where;
        std::vector<M> monitors;
        std::optional<DisplayRect> want;
    };
    // One usable monitor gives no target whatever the placement, and a lone secondary is taken
    // even when it lies on the other side. Sides are compared by left edge: the two at x = 1920
    // tie, though one reaches to 2720 and the other to 2944, so the first listed wins. A monitor
    // without width is dropped before comparing, or the one at 5000 would win "right".
    const std::vector<Case> cases = {
        {"one monitor", "auto", {primary}, std::nullopt},
        {"one monitor, right", "right", {primary}, std::nullopt},
        {"a second one, auto", "auto", {primary, right}, DisplayRect{1920, 0, 1920, 1080}},
        {"a second one, left", "left", {primary, right}, DisplayRect{1920, 0, 1920, 1080}},
        {"both sides, right", "right", {left, primary, right}, DisplayRect{1920, 0, 1920, 1080}},
        {"both sides, left", "left", {right, primary, left}, DisplayRect{-1920, 0, 1920, 1080}},
        {"both sides, auto takes the first listed",
         "auto",
         {right, primary, left},
         DisplayRect{1920, 0, 1920, 1080}},
        {"an unknown value counts as auto",
         "yuxarı",
         {primary, left},
         DisplayRect{-1920, 0, 1920, 1080}},
        {"a lone secondary left of the primary, right",
         "right",
         {primary, {-1280, 0, 1280, 800, false}},
         DisplayRect{-1280, 0, 1280, 800}},
        {"equal edges keep the list order",
         "right",
         {primary, {1920, 0, 800, 600, false}, {1920, 600, 1024, 768, false}},
         DisplayRect{1920, 0, 800, 600}},
        {"a zero-size monitor is never a target",
         "auto",
         {primary, {1920, 0, 0, 0, false}},
         std::nullopt},
        {"zero-size beside a real one",
         "right",
         {primary, {5000, 0, 0, 1080, false}, right},
         DisplayRect{1920, 0, 1920, 1080}},
        {"not listed, right", "right", {}, DisplayRect{1600, 0, 1280, 800}},
        {"not listed, left", "left", {}, DisplayRect{-1280, 0, 1280, 800}},
        {"not listed, auto", "auto", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 1600 matters only when no monitors are listed. A 1280x800 area is then assumed just
        // right of that width, at x = 1600, or just left of zero, at x = -1280.
        EXPECT_EQ(display_target(c.where, c.monitors, 1600), c.want);
    }
    // The plus stays in front of a negative offset, because Tk reads "-1920" alone as a distance
    // from the right edge of the screen.
    EXPECT_EQ(display_geometry({-1920, 0, 1920, 1080}), "1920x1080+-1920+0");
    EXPECT_EQ(display_geometry({1920, 0, 1280, 800}), "1280x800+1920+0");
}

TEST(CdView, SizesFollowTheWindowHeight) {
    struct Case {
        int w, h, fz, shop, total, welcome, sub, rows, panel, paid;
    };
    // Results are cut to whole pixels, with lower limits for small windows. The total's font is a
    // ninth of the height, so 1080 gives 120, but at 300 it stays at 40 rather than 33. The panel
    // beside pictures takes 42 % of the width: 1366 gives 573.72, hence 573.
    const std::vector<Case> cases = {
        {400, 300, 12, 18, 40, 23, 14, 5, 168, 20},    {800, 480, 14, 20, 53, 36, 16, 7, 336, 24},
        {1024, 600, 17, 23, 66, 46, 19, 7, 430, 30},   {1366, 768, 22, 28, 85, 59, 24, 7, 573, 38},
        {1920, 1080, 31, 37, 120, 83, 33, 7, 806, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const DisplayFonts f = display_fonts(c.h);
        EXPECT_EQ(f.fz, c.fz);
        EXPECT_EQ(f.shop, c.shop);
        EXPECT_EQ(f.total, c.total);
        EXPECT_EQ(f.welcome, c.welcome);
        EXPECT_EQ(f.sub, c.sub);
        EXPECT_EQ(display_rows(c.h, f.fz), c.rows);
        EXPECT_EQ(panel_width(c.w, true), c.panel);
        // Without pictures there is nothing to share the window with, so the panel gets the full
        // width.
        EXPECT_EQ(panel_width(c.w, false), c.w);
        EXPECT_EQ(paid_font(c.h, f.fz), c.paid);
    }
    EXPECT_EQ(display_rows(300, 40), 3) << "never fewer than three lines";
}

// The total stays 0 whatever the number of lines, so this cart suits only checks of the lines and
// the overflow text.
Record cart_of(int lines) {
    Record state{{"lines", Record::array()}, {"total", 0.0}, {"discount", 0.0}, {"bonus", 0.0}};
    for (int i = 1; i <= lines; ++i)
        state["lines"].push_back(Record{
            {"name", "Mal " + std::to_string(i)}, {"qty", 1.0}, {"price", 1.0}, {"unit", "əd"}});
    return state;
}

TEST(CdView, TheNewestLinesWithTheOverflowAbove) {
    // With room for seven of ten lines, the oldest three are left out and "Mal 4" to "Mal 10"
    // remain. The overflow text comes on top of the seven and does not use up one of them.
    const CartView ten = cart_view(cart_of(10), 7);
    EXPECT_EQ(ten.left_out, 3);
    EXPECT_EQ(ten.overflow, "… daha 3 mal yuxarıda");
    ASSERT_EQ(ten.lines.size(), 7u);
    EXPECT_EQ(ten.lines.front().name, "Mal 4");
    EXPECT_EQ(ten.lines.back().name, "Mal 10");
    EXPECT_TRUE(ten.lines.back().newest);
    EXPECT_FALSE(ten.lines.front().newest);
    const CartView seven = cart_view(cart_of(7), 7);
    EXPECT_EQ(seven.overflow, "");
    EXPECT_EQ(seven.lines.size(), 7u);
    // A state without a "lines" key counts as an empty cart.
    EXPECT_EQ(cart_view(Record::object(), 7).lines.size(), 0u);
}

TEST(CdView, AmountsDetailsAndReductions) {
    Record state{
        {"lines", Record::array(
                      {Record{{"name", "Pendir"}, {"qty", 1.591}, {"price", 12.35}, {"unit", "kq"}},
                       Record{{"name", "Çörək"}, {"qty", 3.0}, {"price", 0.8}}})},
        {"total", 1234.5},
        {"discount", 0.003},
        {"bonus", 0.0}};
    CartView v = cart_view(state, 7);
    EXPECT_EQ(v.lines[0].amount, "19.65 ₼") << "1.591 × 12.35 = 19.64885, half up";
    EXPECT_EQ(v.lines[0].detail, "1.591 kq × 12.35 ₼");
    EXPECT_EQ(v.lines[1].detail, "3  × 0.80 ₼") << "no unit: two blanks";
    EXPECT_EQ(v.discount, "") << "0.004 or less shows nothing";
    EXPECT_EQ(v.total, "1,234.50 ₼");
    state["discount"] = 1.2;
    state["bonus"] = 0.5;
    v = cart_view(state, 7);
    // Discount and bonus are shown as one sum, 1.20 + 0.50. The sign is the typographic minus
    // U+2212, not a hyphen, so a text comparison must use the same character.
    EXPECT_EQ(v.discount, "Endirim / bonus: \u22121.70 ₼");
}

TEST(CdView, ThePaidLine) {
    EXPECT_EQ(paid_line(Record{{"total", 12.5}, {"change", 7.5}}),
              "Ödənilən: 12.50 ₼     Qalıq: 7.50 ₼");
    EXPECT_EQ(paid_line(Record{{"total", 1234.5}}), "Ödənilən: 1,234.50 ₼");
    // A change of zero is left out just like a missing one. A null change or a missing total does
    // not throw.
    EXPECT_EQ(paid_line(Record{{"total", 5.0}, {"change", 0.0}}), "Ödənilən: 5.00 ₼");
    EXPECT_EQ(paid_line(Record{{"change", nullptr}}), "Ödənilən: 0.00 ₼");
}

TEST(CdView, APictureFitsItsBox) {
    struct Case {
        int pw, ph, bw, bh;
        Fit want;
    };
    // The smaller of the two ratios sets the scale, and small pictures are enlarged too. For
    // 1000x500 in 1920x1080 the ratios are 1.92 and 2.16, so the picture becomes 1920x960 with
    // (1080 - 960) / 2 = 60 above it. An empty box still gives one pixel, so no picture of size
    // zero is asked for.
    const std::vector<Case> cases = {
        {1000, 500, 1920, 1080, {0, 60, 1920, 960}},
        {300, 600, 1114, 1080, {287, 0, 540, 1080}},
        {100, 100, 1920, 1080, {420, 0, 1080, 1080}},
        {4000, 3000, 1920, 1080, {240, 0, 1440, 1080}},
        {10, 1, 0, 0, {0, 0, 1, 1}},
        {3, 2, 4, 4, {0, 0, 4, 3}},  // 2.67 rounds to 3: the odd pixel goes below
        {2, 3, 4, 4, {0, 0, 3, 4}},  // and to the right
    };
    for (const Case& c : cases)
        EXPECT_EQ(fit_in_box(c.pw, c.ph, c.bw, c.bh), c.want)
            << c.pw << "x" << c.ph << " in " << c.bw << "x" << c.bh;
}

TEST(CdPictureFiles, PicturesInByteOrderAtMostSixty) {
    testing::TempDir dir;
    for (const char* n :
         {"b.JPG", "A.png", "10.jpg", "2.jpg", "notes.txt", "x.jpeg", "y.webp", "z.bmp", "w.gif"})
        std::ofstream(dir.path() / n) << "x";
    std::vector<std::string> want;
    // Byte order puts "10.jpg" before "2.jpg" and capitals before small letters. The ending is
    // matched without regard to case, and .gif and .txt files are left out.
    for (const char* n : {"10.jpg", "2.jpg", "A.png", "b.JPG", "x.jpeg", "y.webp", "z.bmp"})
        want.push_back((dir.path() / n).string());
    EXPECT_EQ(list_slides(dir.path().string()), want);
    EXPECT_EQ(count_pictures(dir.path().string()), 7u);

    testing::TempDir many;
    // Starting at 100 gives all names three digits, so byte order equals number order and the
    // sixtieth picture is 100 + 59 = 159.
    for (int i = 0; i < 75; ++i)
        std::ofstream(many.path() / (std::to_string(100 + i) + ".png")) << "x";
    const std::vector<std::string> sixty = list_slides(many.path().string());
    ASSERT_EQ(sixty.size(), 60u);
    EXPECT_EQ(sixty.back(), (many.path() / "159.png").string());
    // The count covers the whole folder. Only the list of slides stops at sixty.
    EXPECT_EQ(count_pictures(many.path().string()), 75u);

    EXPECT_TRUE(list_slides("").empty());
    EXPECT_TRUE(list_slides((dir.path() / "yoxdur").string()).empty());
    EXPECT_TRUE(list_slides((dir.path() / "notes.txt").string()).empty()) << "a file is no folder";
}

TEST(CdPictureFiles, AFolderThatCannotBeListedHasNoPictures) {
    // Permission bits do not stop root from reading a folder, so the check would fail there for no
    // fault of the code.
    if (geteuid() == 0) GTEST_SKIP() << "root lists every folder";
    testing::TempDir dir;
    const fs::path locked = dir.path() / "bağlı";
    fs::create_directory(locked);
    std::ofstream(locked / "a.png") << "x";
    fs::permissions(locked, fs::perms::none);
    EXPECT_TRUE(list_slides(locked.string()).empty());
    EXPECT_EQ(count_pictures(locked.string()), 0u);
    // A folder without rights cannot be emptied by a normal user, so they are given back before
    // the temporary folder goes. The checks above use EXPECT, so this line runs even when they
    // fail.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(CdPictureFiles, AFittedPictureIsCentredOnTheBackground) {
    testing::TempDir dir;
    const std::string path = (dir.path() / "wide.png").string();
    // A 200x100 picture in a 100x100 box shrinks to 100x50 and covers rows 25 to 74. Row 10 is
    // therefore background and row 50 is picture.
    varokan::testing::write_picture(path, 200, 100, 200, 30, 40);
    const ui::Pixels px = fit_slide(path, 100, 100);
    ASSERT_EQ(px.width, 100);
    ASSERT_EQ(px.height, 100);
    const unsigned char* top = px.at(50, 10);  // above the fitted band: the background
    EXPECT_EQ(std::vector<int>(top, top + 4), (std::vector<int>{11, 20, 16, 255}));
    const unsigned char* mid = px.at(50, 50);
    // Scaling may shift a colour slightly, so the picture's channels get a tolerance of 2, while
    // the background and the alpha must match exactly.
    EXPECT_NEAR(mid[0], 200, 2);
    EXPECT_NEAR(mid[1], 30, 2);
    EXPECT_NEAR(mid[2], 40, 2);
    EXPECT_EQ(mid[3], 255);
}

TEST(CdPictureFiles, WhatCannotBeShownIsRefusedBeforeDecoding) {
    testing::TempDir dir;
    std::ofstream(dir.path() / "bos.png") << "";
    std::ofstream(dir.path() / "metn.jpg") << "bu şəkil deyil";
    fs::create_directory(dir.path() / "qovluq.jpg");
    // A PNG header declaring 100000 × 100000 pixels, with nothing after it.
    const unsigned char huge[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0, 0,
                                  13,   'I',  'H', 'D', 'R',  0,    1,    0x86, 0xa0, 0, 1,
                                  0x86, 0xa0, 8,   2,   0,    0,    0,    0,    0,    0, 0};
    std::ofstream(dir.path() / "nəhəng.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(huge), sizeof huge);
    // An empty file, plain text under a picture's name, a folder, an oversized header and a
    // missing file must all end in the same exception type, so a caller needs to handle only one.
    for (const char* n : {"bos.png", "metn.jpg", "qovluq.jpg", "nəhəng.png", "yoxdur.png"})
        EXPECT_THROW(fit_slide((dir.path() / n).string(), 800, 600), std::runtime_error) << n;
}

}  // namespace
}  // namespace varokan::app::cdisp
