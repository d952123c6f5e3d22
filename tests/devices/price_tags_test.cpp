/*
 * Checks A4 sheets of price tags by looking at their pixels and by scanning their barcodes. Each
 * test builds items with tag(), lays them out through PriceTagPages and draws single pages as
 * pictures. Cut marks show where a cell is occupied, and white_box shows that an area was left
 * untouched. The last test writes sample sheets to the screenshot folder.
 */
#include "devices/price_tags.h"

#include <gtest/gtest.h>

#include "tests/devices/barcode_reader.h"
#include "tests/ui/screenshot_folder.h"

namespace varokan::devices {
namespace {

// Compared exactly with drawn pixels, so it has to equal the grey the sheet uses for its marks.
constexpr Rgb CUT_MARK{150, 150, 150};

// The price is a Record because items may carry it as text or as a number.
Record tag(const std::string& name, const Record& price, const std::string& barcode = "") {
    return Record{{"store", "Varokan Market"}, {"name", name},     {"price", price},
                  {"barcode", barcode},        {"date", "30.12.2026"}};
}

// Both corners are included, and a single pixel that is not pure white makes it false.
bool white_box(const Picture& p, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (p.at(x, y) != RGB_WHITE) return false;
    return true;
}

TEST(PriceTags, GridOfEachSizeAt200Dpi) {
    // The cells fill the sheet as columns × rows: s4 is 4 × 9 = 36, s3 is 3 × 8 = 24 and s2 is 2 ×
    // 5 = 10. The unknown size x9 gets the s3 grid.
    const struct {
        const char* size;
        int cw, ch, per;
    } cases[] = {{"s4", 382, 246, 36}, {"s3", 509, 276, 24}, {"s2", 764, 442, 10}, {"x9", 509, 276, 24}};
    for (const auto& c : cases) {
        const PriceTagPages pages(std::vector<Record>{tag("Çay", "1.50")}, c.size);
        // A4 at 200 dpi, cut down to whole pixels: 210 / 25.4 × 200 = 1653.5 and 297 / 25.4 × 200
        // = 2338.6.
        EXPECT_EQ(pages.width(), 1653);
        EXPECT_EQ(pages.height(), 2338);
        EXPECT_EQ(pages.per_page(), c.per) << c.size;
        const Picture p = pages.page(0);
        // Cut marks: a dash from the cell's corner (62, 62) 6 pixels on, then a gap.
        EXPECT_EQ(p.at(62, 62), CUT_MARK) << c.size;
        EXPECT_EQ(p.at(68, 62), CUT_MARK) << c.size;
        EXPECT_EQ(p.at(70, 62), RGB_WHITE) << c.size;
        // The far edges lie one cell on from the corner, for s4 at x = 444 and y = 308. The white
        // area checked below starts one pixel past them.
        EXPECT_EQ(p.at(62 + c.cw, 62), CUT_MARK) << c.size;
        EXPECT_EQ(p.at(62, 62 + c.ch), CUT_MARK) << c.size;
        // The next cell has no tag and no marks.
        EXPECT_TRUE(white_box(p, 62 + c.cw + 1, 62 + c.ch + 1, 62 + 2 * c.cw, 62 + 2 * c.ch)) << c.size;
    }
}

TEST(PriceTags, PagesForTheTagsAndCopies) {
    const struct {
        Record qty;
        int tags;
    } copies[] = {{nullptr, 1}, {0, 1}, {"", 1}, {-2, 1}, {"3", 3}, {2.9, 2}, {"2.5", 2}};
    // Zero, empty and negative quantities still give one tag, and fractions are cut off, so 2.9
    // gives 2.
    for (const auto& c : copies) {
        Record item = tag("x", "1");
        // A null row leaves the key out altogether, which tests an item with no quantity.
        if (!c.qty.is_null()) item["qty"] = c.qty;
        EXPECT_EQ(PriceTagPages(std::vector<Record>{item}).tags(), c.tags) << c.qty.dump();
    }
    // An empty list still has one page, and it is blank.
    EXPECT_EQ(PriceTagPages(std::vector<Record>{}).count(), 1);
    EXPECT_TRUE(white_box(PriceTagPages(std::vector<Record>{}).page(0), 0, 0, 1652, 2337));

    Record many = tag("Un", "2.00");
    // One more than the 24 tags of an s3 page, so the second page holds a single tag in its first
    // cell; all to the right of it and below it must be white.
    many["qty"] = 25;
    const PriceTagPages two(std::vector<Record>{many}, "s3");
    EXPECT_EQ(two.count(), 2);
    const Picture second = two.page(1);
    EXPECT_EQ(second.at(62, 62), CUT_MARK);
    EXPECT_TRUE(white_box(second, 62 + 509 + 1, 0, 1652, 2337));
    EXPECT_TRUE(white_box(second, 0, 62 + 276 + 1, 1652, 2337));
    // A receipt of 300 lines: 15,000 tags make 625 pages, each drawn only when asked for.
    many["qty"] = 50;
    const PriceTagPages job(std::vector<Record>(300, many), "s3");
    EXPECT_EQ(job.count(), 625);
    EXPECT_FALSE(white_box(job.page(624), 62, 62, 62 + 509, 62 + 276));
    // Pages count from 0, so 624 is the last one; asking for the page after it gives a blank
    // picture.
    EXPECT_TRUE(white_box(job.page(625), 0, 0, 1652, 2337));
}

TEST(PriceTags, BarcodesScanOnEverySize) {
    if (!testing::have_zbarimg()) GTEST_SKIP() << "zbarimg is not installed";
    const struct {
        const char* code;
        const char* scanned;  // "" when no symbol may be found
    } codes[] = {{"4760000000016", "EAN-13:4760000000016"},
                 {"4760000000017", "CODE-128:4760000000017"},  // a wrong check digit
                 {"476000000001", "CODE-128:476000000001"},
                 {"AB-12", "CODE-128:AB-12"},
                 {"Çay-1", ""}};
    for (const A4TagSize& size : A4_TAG_SIZES) {
        for (const auto& c : codes) {
            Record item = tag("Azərçay qara çay 100 q", "3.40", c.code);
            // A long name and an old price crowd the tag, so the bars are scanned with other
            // content around them.
            item["old"] = "4.20 AZN";
            const PriceTagPages pages(std::vector<Record>{item}, std::string(size.key));
            const std::vector<std::string> found = testing::read_barcodes(pages.page(0).png());
            // Tests the first character: an empty string starts with its terminator, which counts
            // as false.
            if (*c.scanned)
                EXPECT_EQ(found, std::vector<std::string>{c.scanned}) << size.key << " " << c.code;
            else
                EXPECT_TRUE(found.empty()) << size.key << " " << c.code;
        }
    }
}

TEST(PriceTags, ATagStaysInItsCell) {
    // 40 letters need 475 modules: more than an s4 tag holds even at one pixel a module.
    Record item = tag("Uzun kod", "1.00", std::string(40, 'A'));
    // The 475 modules are (start + 40 letters + check) × 11 + 13 for the stop, against a cell 382
    // pixels wide. The second tag has no barcode, so the lower left of its cell is white unless
    // bars spill over from the first.
    const Picture p = PriceTagPages(std::vector<Record>{item, tag("x", "1")}, "s4").page(0);
    EXPECT_TRUE(white_box(p, 62 + 382 + 1, 62 + 150, 62 + 382 + 40, 62 + 245));
}

// Nothing is compared here; the test leaves one PNG per size for a person to look at.
TEST(PriceTags, PagesToLookAt) {
    std::vector<Record> items = {
        tag("Azərçay qara çay 100 q", "3.40", "4760000000016"),
        tag("Süd Atena 3.2% 1 litr, şüşə qabda, təzə", 1.95, "4760000000023"),
        tag("Kartof", "0.85", "2200012000007"),
        tag("Молоко Простоквашино", "2.10", "ABC-123"),
    };
    // These indexes depend on the order of the list above: the first item gets an old price and
    // the third is marked as weighed.
    items[0]["old"] = "4.20";
    items[2]["weighed"] = true;
    for (const A4TagSize& size : A4_TAG_SIZES)
        testing::write_bytes(testing::screenshot_folder() / ("price_tags_" + std::string(size.key) + ".png"),
                             PriceTagPages(items, std::string(size.key)).page(0).png());
}

}  // namespace
}  // namespace varokan::devices
