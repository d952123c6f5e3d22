#include "devices/label_previews.h"

#include <gtest/gtest.h>

#include "devices/barcode_modules.h"
#include "tests/devices/barcode_reader.h"
#include "tests/ui/screenshot_folder.h"
#include "tests/devices/picture_checks.h"

namespace varokan::devices {
namespace {

using testing::dark;
using testing::dark_in;
using testing::first_dark;

// A chooser whose layout places the item's "elements" as they are, flags "overflow", and
// notes the kinds and sizes it was asked for.
struct FixedLayouts {
    // Not owned: the chooser may be copied, and the copies still write to the list of the fixture.
    std::vector<std::string>* kinds;
    LabelLayoutFn operator()(const std::string& kind, const Record&) const {
        // Logged when a layout is chosen, not when it is run, so one choice used for several items
        // counts once.
        kinds->push_back(kind);
        return [](const Record& item, int, int) {
            LabelLayout out;
            out.overflow = item.value("overflow", false);
            // Fields missing from an element get the defaults below, so a test names just what it
            // is about.
            for (const Record& e : member(item, "elements")) {
                LabelElement el;
                el.kind = e.value("kind", "");
                el.x = e.value("x", 0), el.y = e.value("y", 0), el.w = e.value("w", 0), el.h = e.value("h", 0);
                el.font = e.value("font", "1"), el.mul = e.value("mul", 1), el.text = e.value("text", "");
                el.mod = e.value("mod", 2), el.code = e.value("code", ""), el.digits = e.value("digits", true);
                out.elements.push_back(el);
            }
            return out;
        };
    }
};

// One barcode of 2-dot modules in rows 30 to 80, which at scale 1 is crossed by row 50 and at
// scale 2 by row 100.
Record barcode_item(const std::string& code, bool digits = true, int x = 20) {
    return Record{{"elements", Record::array({Record{{"kind", "barcode"}, {"x", x}, {"y", 30}, {"h", 50},
                                                     {"mod", 2}, {"code", code}, {"digits", digits}}})}};
}

class Previews : public ::testing::Test {
  protected:
    std::vector<std::string> kinds;
    // Holds the address of kinds above, so a test sees what was asked as soon as a preview call
    // returns.
    LayoutChooser layouts = FixedLayouts{&kinds};
};

TEST_F(Previews, LabelSizeInWholeDotsFromTheSettings) {
    // A decimal comma is accepted, 40.5 × 203 / 25.4 = 323.7, cut to 323. Text that is no number
    // falls back to 30 mm, and a size may be a string or a number.
    const struct {
        Record cfg;
        int w, h;
    } cases[] = {{Record::object(), 239, 159},
                 {Record{{"label_w", "40,5"}}, 323, 159},
                 {Record{{"label_w", "abc"}}, 239, 159},
                 {Record{{"label_w", "58"}, {"label_h", 40}}, 463, 319}};
    for (const auto& c : cases) {
        const LabelDots d = label_size_dots(c.cfg);
        EXPECT_EQ(d.w, c.w) << c.cfg.dump();
        EXPECT_EQ(d.h, c.h) << c.cfg.dump();
    }
    // An empty item leaves just the frame. At scale 2 the picture is 239 × 2 = 478 wide and the
    // frame takes 2 pixels on each side, so column 476 is still grey and (2, 2) is already white.
    const LabelPreview p = preview_image(Record::object(), Record::object(), layouts, 2);
    EXPECT_EQ(p.picture.width(), 478);
    EXPECT_EQ(p.picture.height(), 318);
    EXPECT_EQ(p.picture.at(0, 0), FRAME_GREY);
    EXPECT_EQ(p.picture.at(476, 317), FRAME_GREY);
    EXPECT_EQ(p.picture.at(2, 2), RGB_WHITE);
}

TEST_F(Previews, LayoutKindOfTheSettings) {
    // This route passes on "geyim" and "gift" exactly as spelled; anything else, even "price" or
    // "Geyim", is drawn as a barcode label.
    for (auto [kind, used] : {std::pair{"geyim", "geyim"}, {"gift", "gift"}, {"", "barcode"},
                              {"price", "barcode"}, {"Ravaz", "barcode"}, {"Geyim", "barcode"}}) {
        kinds.clear();
        preview_image(Record::object(), Record{{"label_kind", kind}}, layouts, 1);
        EXPECT_EQ(kinds, std::vector<std::string>{used}) << kind;
    }
}

TEST_F(Previews, TextOnTheCharacterGridOfTheKind) {
    // "II" in font 2 at mul 2: the second I starts 24 dots on (12 × 2) on a barcode label,
    // 28 (14 × 2) on a clothing label; at scale 1 the gap between them tells.
    const Record item{{"elements", Record::array({Record{{"kind", "text"}, {"x", 10}, {"y", 10},
                                                         {"font", "2"}, {"mul", 2}, {"text", "II"}}})}};
    for (auto [kind, pitch] : {std::pair{"barcode", 24}, {"geyim", 28}, {"gift", 28}}) {
        const Picture p = preview_image(item, Record{{"label_kind", kind}}, layouts, 1).picture;
        const int first = first_dark(p, 30);
        // The search resumes 6 columns on, past the stem of the first I. Row 30 runs through the
        // middle of the letters, which start at row 10 and are 20 × 2 dots high.
        const int second = first_dark(p, 30, first + 6);
        ASSERT_GT(first, 0) << kind;
        EXPECT_EQ(second - first, pitch) << kind;
    }
    // White text without a box under it does not show.
    const Record white{{"elements", Record::array({Record{{"kind", "rtext"}, {"x", 10}, {"y", 10},
                                                          {"font", "3"}, {"text", "WWW"}}})}};
    // The area stops 2 pixels short of each edge, because the frame would count as dark.
    EXPECT_EQ(dark_in(preview_image(white, Record::object(), layouts, 2).picture, 2, 2, 475, 315), 0);
}

TEST_F(Previews, BoxesLinesAndStrikes) {
    // The order matters: the white x comes after the box, and drawn before it would be covered.
    const Record item{{"elements", Record::array({Record{{"kind", "box"}, {"x", 10}, {"y", 10}, {"w", 20}, {"h", 10}},
                                                  Record{{"kind", "line"}, {"x", 10}, {"y", 50}, {"w", 100}},
                                                  Record{{"kind", "rtext"}, {"x", 10}, {"y", 8}, {"font", "1"},
                                                         {"text", "x"}}})}};
    const Picture p = preview_image(item, Record::object(), layouts, 2).picture;
    // The box is black but for the white x drawn on it.
    EXPECT_GT(dark_in(p, 20, 20, 60, 40), 41 * 21 * 3 / 4);
    // The box spans columns 20 to 60 and rows 20 to 40, 41 × 21 pixels with both corners; fewer
    // dark ones show that the x was drawn on it.
    EXPECT_LT(dark_in(p, 20, 20, 60, 40), 41 * 21);
    EXPECT_TRUE(dark(p, 20, 40));   // the box covers both corners (x + w)·s, (y + h)·s
    EXPECT_TRUE(dark(p, 60, 20));
    EXPECT_FALSE(dark(p, 61, 30));
    // Columns 20 to 220 and rows 50 × 2 = 100 to (50 + 2) × 2 = 104.
    EXPECT_EQ(dark_in(p, 20, 100, 220, 104), 201 * 5);  // a 2-dot rule, corners included
    EXPECT_FALSE(dark(p, 221, 102));
}

TEST_F(Previews, Ean13BarsAfterRoomForTheLeadingDigit) {
    const std::string code = "4006381333931";
    const std::string bits = ean13_modules(code);
    for (bool digits : {true, false}) {
        const Picture p = preview_image(barcode_item(code, digits), Record{{"label_w", 50}}, layouts, 2).picture;
        // With digits the bars start at (20 + 14) × 2 = 68, without them at 40.
        const int x0 = (20 + (digits ? 14 : 0)) * 2;  // 7 modules of 2 dots for the digit
        // A module is 2 dots at scale 2, so 4 pixels; the 1 added samples inside the module
        // instead of on its border.
        for (int i = 0; i < 95; ++i) EXPECT_EQ(dark(p, x0 + i * 4 + 1, 100), bits[i] == '1') << i;
        EXPECT_EQ(first_dark(p, 100), x0);
        // The bars end at row (30 + 50) × 2 = 160, so whatever is dark from row 166 down is the
        // printed number.
        EXPECT_EQ(dark_in(p, 2, 166, p.width() - 3, 210) > 0, digits);  // the digits under the bars
        if (digits && testing::have_zbarimg())
            EXPECT_EQ(testing::read_barcodes(p.png()), std::vector<std::string>{"EAN-13:" + code});
    }
}

TEST_F(Previews, OtherCodesTheLookAlikeAndUnprintableCodesNoBars) {
    const struct {
        const char* code;
        int modules;  // 0: no bars
        bool overflow;
    } cases[] = {{"400638133393", 101, false},
                 {"40063813", 79, false},
                 {"4006381333932", 152, false},  // a wrong check digit is no EAN-13
                 {"ABCDEFGHIJK", 152, false},
                 {"Çay-1", 0, true},
                 {"ab\x7f", 0, true}};
    for (const auto& c : cases) {
        // The bars start at column 0 and carry no digits, so the last dark column gives their
        // width: 152 modules of 2 dots end at 304, well inside the 479 dots of 60 mm. The layout
        // flags nothing here, so the overflow of the last two cases comes from the preview itself.
        const LabelPreview p = preview_image(barcode_item(c.code, false, 0), Record{{"label_w", 60}}, layouts, 1);
        int last = -1;
        for (int x = 2; x < p.picture.width() - 2; ++x)
            if (dark(p.picture, x, 50)) last = x;
        EXPECT_EQ(last + 1, c.modules * 2 == 0 ? 0 : c.modules * 2) << c.code;
        EXPECT_EQ(p.overflow, c.overflow) << c.code;
    }
    // The other source of the flag: one set by the layout must reach the preview, even for a code
    // that can be drawn.
    Record flagged = barcode_item("ABC");
    flagged["overflow"] = true;
    EXPECT_TRUE(preview_image(flagged, Record::object(), layouts, 1).overflow);
}

TEST_F(Previews, TsplRouteDrawsTheJobAndFallsBackToTheLayouts) {
    std::vector<Record> items = {barcode_item("4006381333931"), barcode_item("ABC")};
    // Five copies still give one picture, and the caller's item must keep its qty afterwards; both
    // are checked below.
    items[0]["qty"] = 5;
    items[1]["overflow"] = true;
    items[0]["elements"].push_back(Record{{"kind", "text"}, {"x", 20}, {"y", 150}, {"font", "3"}, {"text", "Cay 1.50"}});
    items[0]["elements"].push_back(Record{{"kind", "box"}, {"x", 250}, {"y", 140}, {"w", 120}, {"h", 40}});
    items[0]["elements"].push_back(Record{{"kind", "rtext"}, {"x", 260}, {"y", 148}, {"font", "3"}, {"text", "AZN"}});
    const Record cfg{{"label_kind", "price"}, {"label_w", 50}, {"label_h", 30}};
    auto out = preview_images(items, cfg, layouts, 2);
    ASSERT_EQ(out.size(), 2u);
    // Unlike preview_image, the job route passes "price" on unchanged.
    EXPECT_EQ(kinds, std::vector<std::string>{"price"});  // the job's layout, asked once
    EXPECT_EQ(items[0]["qty"], 5);
    EXPECT_EQ(out[0].picture.width(), 399 * 2);
    EXPECT_FALSE(out[0].overflow);
    EXPECT_TRUE(out[1].overflow);
    testing::write_bytes(testing::screenshot_folder() / "label_preview_tspl.png", out[0].picture.png());
    // The printer's EAN-13 starts at x, the job having no room for the leading digit.
    EXPECT_EQ(first_dark(out[0].picture, 100), 40);
    if (testing::have_zbarimg())
        EXPECT_EQ(testing::read_barcodes(out[0].picture.png()), std::vector<std::string>{"EAN-13:4006381333931"});

    kinds.clear();
    out = preview_images(items, Record{{"label_lang", "zpl"}, {"label_kind", "price"}}, layouts, 2);
    // ZPL is not drawn as a job: each item goes through preview_image, which turns "price" into
    // "barcode".
    EXPECT_EQ(kinds, (std::vector<std::string>{"barcode", "barcode"}));  // drawn from the layouts
    EXPECT_TRUE(out[1].overflow);

    // A job that cannot be written (an unknown element) is drawn from the layouts instead.
    kinds.clear();
    // One item that cannot be written sends the whole list back to the layouts, and the caller
    // still gets a picture for each of the three.
    items.push_back(Record{{"elements", Record::array({Record{{"kind", "circle"}}})}});
    out = preview_images(items, Record{{"label_lang", "tspl"}}, layouts, 1);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_EQ(kinds.size(), 4u);  // the job's layout, then one per item
    EXPECT_TRUE(preview_images({}, Record::object(), layouts).empty());
}

}  // namespace
}  // namespace varokan::devices
