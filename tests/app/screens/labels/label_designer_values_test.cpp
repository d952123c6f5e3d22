// The label designer's and the A4 price-tag window's reckoning without a window: the size
// menu built from a stored size, captions and values of the rows, the sample, the keys a
// store pass writes, the shown sizes, the tag count, the summary and the printer chosen.
#include <gtest/gtest.h>

#include "app/screens/labels/a4_tags_values.h"
#include "app/screens/labels/designer_values.h"
#include "devices/label_style.h"

namespace varokan::app {
namespace {

// A stored pair that matches one of the seven common sizes leaves the list alone; any other pair
// is added in front, which makes eight. The pair travels as text, so 40.5 keeps its fraction in
// both the key and the caption.
TEST(DesignerValues, TheSizeMenuPutsAnUnlistedStoredSizeFirst) {
    struct Case {
        const char* w;
        const char* h;
        std::size_t count;
        const char* first_key;
        const char* first_caption;
    } cases[] = {{"30", "20", 7, "30x20", "30×20 mm"},
                 {"100", "50", 8, "100x50", "100×50 mm"},
                 {"30", "15", 7, "30x20", "30×20 mm"},  // the last common size is still listed
                 {"40.5", "25", 8, "40.5x25", "40.5×25 mm"}};
    for (const Case& c : cases) {
        const auto sizes = designer_sizes(Record{{"label_w", c.w}, {"label_h", c.h}});
        ASSERT_EQ(sizes.size(), c.count) << c.w;
        // A listed size is not moved to the front: with 30×15 stored the list still begins with
        // 30×20.
        EXPECT_EQ(sizes.front().first, c.first_key);
        EXPECT_EQ(sizes.front().second, c.first_caption);
    }
    // Pins the order of the common sizes at the far end: 58×40 is sixth and 30×15 is seventh.
    const auto sizes = designer_sizes(Record{{"label_w", "30"}, {"label_h", "20"}});
    EXPECT_EQ(sizes.back(), (std::pair<std::string, std::string>{"30x15", "30×15 mm"}));
    EXPECT_EQ(sizes[5], (std::pair<std::string, std::string>{"58x40", "58×40 mm"}));
}

// The last two rows belong to the clothing shop. Grid rows are the table's own numbers, not the
// index plus one: index 11 sits in row 12, but index 13 in row 21.
TEST(DesignerValues, RowsCaptionsAndValues) {
    const auto& rows = designer_rows();
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(std::string(rows.front().key), "label_name_font");
    EXPECT_EQ(rows[11].grid_row, 12);
    EXPECT_TRUE(rows[12].clothing_only);
    EXPECT_EQ(rows[13].grid_row, 21);
    // Every default is one of its row's values, and every row's captions differ.
    for (const DesignerRow& r : rows) {
        // Round trip from default to caption and back. A default missing from its row would take
        // the caption of another choice and come back as that choice's value, so the comparison
        // would fail.
        const std::string def(devices::label_default(r.key));
        EXPECT_EQ(designer_value(r.opts, designer_caption(r.opts, def)), def) << r.key;
        // The value is looked up by caption, so two equal captions in one row would leave one of
        // their values out of reach.
        for (std::size_t i = 0; i < r.opts.size(); ++i)
            for (std::size_t j = i + 1; j < r.opts.size(); ++j) EXPECT_NE(r.opts[i].second, r.opts[j].second) << r.key;
    }
    const devices::LabelChoices fonts = devices::NAME_FONTS;
    EXPECT_EQ(designer_caption(fonts, "9"), "Kiçik");  // a stored value of no choice
    EXPECT_EQ(designer_caption(fonts, "4"), "Çox böyük");
    // The two directions differ on unknown input: an unknown value still gets a caption, so the
    // row has something to show, while an unknown caption yields no value at all.
    EXPECT_EQ(designer_value(fonts, "Nəhəng"), std::nullopt);
}

TEST(DesignerValues, TheStoredKeysLeaveThePrinterSetupOut) {
    const Texts& saved = designer_saved_keys();
    // Sixteen is the two size keys followed by the fourteen style keys counted below.
    ASSERT_EQ(saved.size(), 16u);
    EXPECT_EQ(saved[0], "label_w");
    EXPECT_EQ(saved[1], "label_h");
    for (const char* k : {"label_printer", "label_lang", "label_kind", "label_gap"})
        EXPECT_EQ(std::find(saved.begin(), saved.end(), k), saved.end()) << k;
    EXPECT_EQ(designer_style_keys().size(), 14u);
    EXPECT_EQ(designer_style_keys().back(), "label_price_scale");
}

TEST(DesignerValues, OnlyKeysThatDifferAreStored) {
    // The empty label_shop matters: the first case leaves that key out of the current record and
    // still expects no change, so an absent key and a stored empty text count as equal.
    const Record stored{{"label_w", "30"}, {"label_h", "20"}, {"label_azn", "1"}, {"label_shop", ""}};
    struct Case {
        Record cur;
        Texts changed;
    } cases[] = {
        {Record{{"label_w", "30"}, {"label_h", "20"}, {"label_azn", "1"}}, {}},
        {Record{{"label_w", "40"}, {"label_h", "25"}, {"label_azn", "1"}}, {"label_w", "label_h"}},
        {Record{{"label_w", "30"}, {"label_h", "20"}, {"label_azn", "0"}, {"label_shop", "2"}}, {"label_azn", "label_shop"}},
        // The printer setup is never a change of the designer.
        {Record{{"label_w", "30"}, {"label_h", "20"}, {"label_azn", "1"}, {"label_printer", "X"}, {"label_gap", "3"}}, {}},
    };
    // The vectors are compared in order, so the changed keys must also come out in the expected
    // sequence, width before height.
    for (const Case& c : cases) EXPECT_EQ(changed_keys(c.cur, stored), c.changed) << c.cur.dump();
}

// A null sample and an empty one both fall back to the built-in product. The shop line is the
// sample's own store if it has one, then the shop's name, then "Mağaza".
TEST(DesignerValues, TheSampleIsACopyWithAShopLine) {
    const Record given{{"name", "Çay"}, {"price", "2.00 AZN"}, {"store", ""}, {"qty", 5}};
    struct Case {
        Record sample;
        const char* shop;
        const char* name;
        const char* store;
    } cases[] = {{nullptr, "Bizim market", "Mineral su 0.5 L", "Bizim market"},
                 {Record::object(), "", "Mineral su 0.5 L", "Mağaza"},
                 {given, "Bizim market", "Çay", "Bizim market"},
                 {Record{{"name", "Su"}, {"store", "Filial 2"}}, "Bizim market", "Su", "Filial 2"}};
    for (const Case& c : cases) {
        const Record s = designer_sample(c.sample, c.shop);
        EXPECT_EQ(field(s, "name"), c.name);
        EXPECT_EQ(field(s, "store"), c.store);
    }
    const Record own = designer_sample(nullptr, "");
    EXPECT_EQ(field(own, "price"), "0.60 AZN");
    EXPECT_EQ(field(own, "barcode"), "4760000000016");
    EXPECT_EQ(field(given, "store"), "");  // the caller's map is not changed
}

// The width is capped at 460 and the height shrinks with it: 478×318 gives 318·460/478, about 306.
// Narrower pictures are never enlarged, and a zero width passes through unchanged.
TEST(DesignerValues, ShownSizes) {
    struct Case {
        int w, h, sw, sh;
    } cases[] = {{478, 318, 460, 306}, {460, 300, 460, 300}, {300, 200, 300, 200}, {1000, 333, 460, 153}, {0, 10, 0, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(designer_shown_size(c.w, c.h), (std::pair<int, int>{c.sw, c.sh})) << c.w << "x" << c.h;
}

// Counts are cut to whole numbers and then raised to at least one: 2.9 gives 2, while 0.4 and -2
// give 1. Text that is a number counts as that number, other text as one.
TEST(A4TagsValues, TagsCountedPerItem) {
    struct Case {
        Record qty;
        long long tags;
    } cases[] = {{nullptr, 1}, {"", 1}, {0, 1}, {-2, 1}, {0.4, 1}, {2.9, 2}, {"3", 3}, {"abc", 1}, {5, 5}};
    for (const Case& c : cases) {
        Record it{{"name", "x"}};
        // The null case leaves the key out entirely, so it stands for an item without any count.
        if (!c.qty.is_null()) it["qty"] = c.qty;
        EXPECT_EQ(a4_total({it}), c.tags) << c.qty.dump();
    }
    // The minimum of one holds per item, giving 1 + 5 + 1 = 7, and not for the list, so an empty
    // list counts zero.
    EXPECT_EQ(a4_total({Record{{"qty", 0}}, Record{{"qty", 5}}, Record::object()}), 7);
    EXPECT_EQ(a4_total({}), 0);
}

TEST(A4TagsValues, SizesCaptionsAndSummary) {
    EXPECT_EQ(a4_size_caption("s3"), "Orta  —  3×8  (24 vərəqdə)");
    EXPECT_EQ(a4_size_caption("s4"), "Kiçik  —  4×9  (36 vərəqdə)");
    EXPECT_EQ(a4_size_key("s2"), "s2");
    EXPECT_EQ(a4_size_key("s9"), "s3");  // a stored size of no button is drawn as "Orta"
    EXPECT_EQ(a4_size_key(""), "s3");
    // The sheet count is printed as passed in: 50 tags at 24 a sheet need 3 sheets, but the last
    // line below shows 1 sheet for zero tags, which no division would give.
    EXPECT_EQ(a4_summary(50, "s3", 3), "50 cennik · vərəqdə 24 · 3 vərəq");
    EXPECT_EQ(a4_summary(11, "s2", 2), "11 cennik · vərəqdə 10 · 2 vərəq");
    EXPECT_EQ(a4_summary(0, "s4", 1), "0 cennik · vərəqdə 36 · 1 vərəq");
}

TEST(A4TagsValues, APageFitsThePane) {
    struct Case {
        int W, H, ww, hh;
    } cases[] = {
        {900, 780, 494, 700},   // the height decides
        {300, 780, 260, 367},   // the width limit applies
        {600, 200, 212, 300},   // a short pane still gets 300 high
        {100, 200, 200, 282},   // a narrow pane still gets 200 wide
    };
    for (const Case& c : cases)
        EXPECT_EQ(a4_fit(1653, 2338, c.W, c.H), (std::pair<int, int>{c.ww, c.hh})) << c.W << "x" << c.H;
}

// The saved printer wins if it is still listed, then the fallback if listed, then the first in the
// list. With no printers at all even a saved name is ignored and the placeholder is returned.
TEST(A4TagsValues, ThePrinterChosenAtOpening) {
    const Texts listed = {"Ofis", "Anbar", "PDF"};
    struct Case {
        Texts printers;
        const char* saved;
        const char* fallback;
        const char* chosen;
    } cases[] = {{listed, "Anbar", "Ofis", "Anbar"},
                 {listed, "Köhnə", "PDF", "PDF"},
                 {listed, "Köhnə", "Yox", "Ofis"},
                 {listed, "", "", "Ofis"},
                 {{}, "Anbar", "Anbar", NO_A4_PRINTER}};
    for (const Case& c : cases) EXPECT_EQ(a4_first_printer(c.printers, c.saved, c.fallback), c.chosen) << c.saved;
}

}  // namespace
}  // namespace varokan::app
