// The HTML price-tag sheet: each tag's markup, copies by count, the counts in the title
// and toolbar, names that are shown as text and never taken as markup, the page written
// into the private pages folder and opened (twice: a new file each time), a failure
// shown in the box "A4 cennik", and the sheet drawn by headless Chromium as an A4 PDF
// whose barcodes scan.
#include "app/a4/price_tag_sheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/a4/a4_page_file.h"
#include "tests/app/fake_context.h"
#include "tests/app/fake_platform.h"
#include "tests/devices/barcode_reader.h"
#include "tests/store/store_fixture.h"
#include "tests/ui/screenshot_folder.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;

// Counts places that do not overlap, as each search goes on behind the last match. `part` must not
// be empty: an empty one is found again at the same position and the loop would not end.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The markup of the first tag of a sheet of one item.
std::string first_tag(const Record& item) {
    const std::string page = price_tag_sheet({item});
    const std::size_t from = page.find("<div class=\"t\">");
    // The tag ends where three boxes close in a row: the date, the foot and the tag itself.
    // Earlier boxes do not close three at a time, so the first such place after `from` is the
    // right one.
    const std::size_t to = page.find("</div></div></div>", from);
    // 18 is the length of the three closing tags, 3 * 6, which keeps them in the result.
    return page.substr(from, to + 18 - from);
}

TEST(PriceTagSheet, EachTagsMarkup) {
    // Together the cases fix the price line: the currency word is cut from the amount, an old
    // price is struck out before the new one, and a weighed item is priced per "kq" unless it
    // names its own unit. A price of 0 prints the same blank as a missing price, so no tag offers
    // goods for nothing.
    struct Case {
        Record item;
        const char* price_part;
    } cases[] = {
        {Record{{"price", "12.50 AZN"}, {"old", "15.00 AZN"}}, "<div class=\"pr\"><s>15.00</s> <b>12.50</b><i>₼</i></div>"},
        {Record{{"price", "3.20 AZN"}, {"weighed", true}}, "<div class=\"pr\"><b>3.20</b><i>₼/kq</i></div>"},
        {Record{{"price", "3.20"}, {"weighed", true}, {"unit", "litr"}}, "<div class=\"pr\"><b>3.20</b><i>₼/litr</i></div>"},
        {Record{{"price", 0}}, "<div class=\"pr\"><b></b><i>₼</i></div>"},
        {Record::object(), "<div class=\"pr\"><b></b><i>₼</i></div>"},
    };
    for (const Case& c : cases) EXPECT_NE(first_tag(c.item).find(c.price_part), std::string::npos) << first_tag(c.item);
    // Without a barcode the barcode box is empty and the date still follows it.
    const std::string plain = first_tag(Record{{"name", "Duz"}, {"store", "Market"}, {"date", "30.12.2026"}});
    // The whole tag is compared here, which also fixes the order of the boxes: shop, name, price,
    // then barcode and date in the foot.
    EXPECT_EQ(plain, "<div class=\"t\"><div class=\"sh\">Market</div><div class=\"nm\">Duz</div><div class=\"pr\"><b></b>"
                     "<i>₼</i></div><div class=\"ft\"><div class=\"bc\"></div><div class=\"dt\">30.12.2026</div></div></div>");
    const std::string coded = first_tag(Record{{"barcode", "4760000000016"}});
    EXPECT_NE(coded.find("<div class=\"bc\"><svg"), std::string::npos);
}

TEST(PriceTagSheet, NamesAreTextNeverMarkup) {
    const std::string tag = first_tag(Record{{"name", "<script>x</script> & \"Ə\" 'b'"}, {"store", "A&B <i>"}});
    // Looks for the tag together with the x from the name, so it can only match the name taken
    // over unescaped.
    EXPECT_EQ(tag.find("<script>x"), std::string::npos);
    // Each sign is escaped exactly once: a second pass would turn &lt; into &amp;lt;. The letter Ə
    // stays as it is, in the attribute-safe quotes.
    EXPECT_NE(tag.find("&lt;script&gt;x&lt;/script&gt; &amp; &quot;Ə&quot; &#x27;b&#x27;"), std::string::npos) << tag;
    EXPECT_NE(tag.find("A&amp;B &lt;i&gt;"), std::string::npos);
}

TEST(PriceTagSheet, TagsAreCopiedByCountAndCounted) {
    // A count is cut to a whole number, so 2.9 gives 2, and the text "2.5" is read as a number
    // first. Whatever does not come to at least one copy, such as 0, -4 or an empty text, still
    // gives one tag.
    struct Case {
        Record qty;
        long long copies;
    } cases[] = {{3, 3}, {0, 1}, {"", 1}, {nullptr, 1}, {2.9, 2}, {"2.5", 2}, {-4, 1}};
    for (const Case& c : cases) {
        Record it{{"name", "Un"}};
        // The null case leaves the key out altogether, so it stands for an item without a count.
        if (!c.qty.is_null()) it["qty"] = c.qty;
        EXPECT_EQ(tag_copies(it), c.copies) << c.qty.dump();
        // The sheet must agree with tag_copies, so the number of tags on the page is checked
        // beside the number returned.
        EXPECT_EQ(count_of(price_tag_sheet({it}), "<div class=\"t\">"), static_cast<std::size_t>(c.copies));
    }
    // Two items but 5 + 7 = 12 tags: title and toolbar show the sum of the copies, not the number
    // of items.
    const std::string page = price_tag_sheet({Record{{"qty", 5}}, Record{{"qty", 7}}});
    EXPECT_NE(page.find("<title>Cennik — A4 (12)</title>"), std::string::npos);
    EXPECT_NE(page.find("🏷 Cennik — 12 ədəd"), std::string::npos);
    // The sheet starts in size s3, the size the PDF test below relies on for its 24 tags a page.
    EXPECT_NE(page.find("<div id=\"sh\" class=\"sheet s3\">"), std::string::npos);
    EXPECT_NE(page.find("localStorage.setItem('vr_cennik'"), std::string::npos);
    // Self-contained: nothing is loaded from elsewhere.
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("href="), std::string::npos);
}

// Gives the tests a context with an open store and fake platform parts, so that a page "opened in
// the browser" is only noted in fake.browser.pages and an error box in ctx.fake_dialogs.messages.
class PriceTagSheetFile : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open();
        // Set after open(), so that the context gets the pointer of the opened store. The context
        // only borrows it; the fixture goes on holding the store.
        ctx.store = store.get();
        ctx.platform_parts = fake.bundle();
    }
    testing::FakeContext ctx;
    testing::FakePlatform fake;
};

TEST_F(PriceTagSheetFile, EachCallWritesAPrivatePageAndOpensIt) {
    // The folder is not made here: the call itself has to create it and the pages folder inside.
    const fs::path root = dir.path() / "run";
    const Records items = {Record{{"name", "Çay"}, {"price", "1.50 AZN"}, {"qty", 2}}};
    const std::string a = _a4_price_tags(ctx, items, root.string());
    const std::string b = _a4_price_tags(ctx, items, root.string());
    // The browser must receive the very paths that were returned, in the order of the calls.
    ASSERT_EQ(fake.browser.pages, (Texts{a, b}));
    // Same items, same folder, yet a new name: a page still open in the browser is not overwritten
    // by the next one.
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), root / A4_FOLDER_NAME);
    EXPECT_EQ(fs::path(a).filename().string().rfind("varokan_cennik_a4_", 0), 0u) << a;
    std::ifstream in(a);
    std::stringstream s;
    s << in.rdbuf();
    // The file holds the sheet byte for byte, so the markup tests above speak for the written page
    // too.
    EXPECT_EQ(s.str(), price_tag_sheet(items));
    EXPECT_TRUE(ctx.fake_dialogs.messages.empty());
}

TEST_F(PriceTagSheetFile, AFolderThatCannotBeWrittenShowsTheBox) {
    const fs::path root = dir.path() / "run";
    // The link points at an existing folder that this test can write to. The refusal can therefore
    // come only from the link itself, not from missing rights or a missing target.
    fs::create_directories(root);
    fs::create_directory_symlink(dir.path(), root / A4_FOLDER_NAME);  // planted: refused
    // A failure is told by an empty path and one box on the screen, not by an exception, and
    // nothing reaches the browser.
    EXPECT_EQ(_a4_price_tags(ctx, {Record{{"name", "Çay"}}}, root.string()), "");
    EXPECT_TRUE(fake.browser.pages.empty());
    ASSERT_EQ(ctx.fake_dialogs.messages.size(), 1u);
    // Only the start is compared: kind, title and first line. What follows the line break is the
    // cause, whose wording is left open.
    EXPECT_EQ(ctx.fake_dialogs.messages[0].rfind("error|A4 cennik|Sənədi açmaq alınmadı:\n", 0), 0u);
}

// Headless Chromium prints the sheet as the shop's browser would: 48 tags of size "s3"
// are two full A4 pages of 24 (the rows fit between the margins), and the barcodes on them
// scan.
TEST(PriceTagSheetChromium, PrintsAsA4PagesWhoseBarcodesScan) {
    if (std::system("command -v chromium >/dev/null 2>&1") != 0) GTEST_SKIP() << "chromium is not installed";
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
    testing::TempFolder folder;
    // One item with a count of 48 fills the sheet: 48 / 24 = 2 pages. Rows too tall for the
    // margins would push tags onto a third page and fail the count below.
    const Records items = {Record{{"name", "Süd Atena 1L"}, {"price", "2.50 AZN"}, {"old", "2.90 AZN"}, {"store", "Market"},
                                  {"barcode", "4760001000015"}, {"date", "30.12.2026"}, {"qty", 48}}};
    testing::write_bytes(folder.path() / "sheet.html", price_tag_sheet(items));
    const std::string pdf = (folder.path() / "sheet.pdf").string();
    // The common part of both runs: the PDF here and the screenshot at the end add their own
    // switches to it and share one profile.
    const std::string chromium = "timeout 90 chromium --headless --disable-gpu --disable-quic --no-first-run "
                                 "--disable-background-networking --disable-component-update --disable-sync " +
                                 std::string(geteuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir='" +
                                 (folder.path() / "profile").string() + "' ";
    ASSERT_EQ(std::system((chromium + "--no-pdf-header-footer --print-to-pdf='" + pdf + "' 'file://" +
                           (folder.path() / "sheet.html").string() + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    const std::string info = testing::command_output("pdfinfo '" + pdf + "'");
    // pdfinfo pads its labels to a column, so the blanks in this text have to match its output.
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    // A plain return rather than a skip: the page checks above have been made and should count as
    // passed.
    if (!testing::have_zbarimg()) return;
    // Draws the first page only, at 200 dots an inch. With -singlefile the name gets no page
    // number, so the result is p1.png, as read below.
    std::system(("pdftoppm -r 200 -png -f 1 -l 1 -singlefile '" + pdf + "' '" + (folder.path() / "p1").string() + "'").c_str());
    const std::vector<std::string> found = testing::read_barcodes_in(folder.path() / "p1.png");
    // The loop below would pass on an empty list, so at least one reading is required first. The
    // number of readings is left open, as all tags carry the same code.
    ASSERT_FALSE(found.empty());
    for (const std::string& f : found) EXPECT_EQ(f, "EAN-13:4760001000015");
    fs::copy_file(folder.path() / "p1.png", testing::screenshot_folder() / "price_tag_sheet_chromium.png",
                  fs::copy_options::overwrite_existing);
    // And as the shop sees it on screen, with its toolbar.
    std::system((chromium + "--hide-scrollbars --window-size=1000,900 --screenshot='" +
                 (testing::screenshot_folder() / "price_tag_sheet_screen.png").string() + "' 'file://" +
                 (folder.path() / "sheet.html").string() + "' >/dev/null 2>&1")
                    .c_str());
}

}  // namespace
}  // namespace varokan::app
