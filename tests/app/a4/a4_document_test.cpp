// The A4 page builder: the parts of a page in their order, the shop header, header fields
// without values left out, the items table's columns by their alignments, signature places
// by the style's switch, the print script, every text escaped, and the money text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/a4/a4_document.h"
#include "store/money.h"
#include "tests/app/a4/a4_page_reader.h"

namespace varokan::app::a4_tests {
namespace {

using testing::A4Cell;
using testing::a4_rows;
using testing::a4_signs;
using testing::a4_texts;
using Rows = std::vector<std::vector<std::string>>;

// A shop with every header fact set, which the tests copy and then change one field at a time. The
// print time is a fixed text, so the expected page does not depend on the clock.
A4Shop shop() {
    A4Shop s;
    s.name = "Dadlı Künc";
    s.address = "Bakı, Nizami 5";
    s.phone = "+994 50 111 22 33";
    s.voen = "1234567891";
    s.printed_at = "05.03.2026 14:07";
    s.version = "1.70";
    return s;
}

// A request with every optional part present, so a test can clear a part and see what the page
// does without it. The alignments stay unset, which means every column is shown on the left. Cells
// may be numbers or texts.
A4Request request() {
    A4Request r;
    r.title = "AKT";
    r.meta = {{"Tarix:", "05.03.2026"}, {"Anbar:", "Əsas"}};
    r.headers = {"№", "Ad", "Say"};
    r.rows = {{1, "Un", "2 kq"}, {2, "Süd", "1 l"}};
    r.totals = {{"Cəmi:", "3.00 AZN"}};
    r.signs = {"Təhvil verdi:", "Qəbul etdi:"};
    r.note = "Qeyd mətni";
    r.stamp = "SURƏT";
    return r;
}

std::size_t at(const std::string& html, const std::string& part) {
    const std::size_t pos = html.find(part);
    EXPECT_NE(pos, std::string::npos) << part;
    return pos;
}

// The page is compared piece by piece from a moving position, not searched, so a part that is
// added, missing or out of place fails the test. Since the position advances by the expected
// lengths, one part of a different length makes the later ones fail too; the first message is the
// one to read.
TEST(A4Page, HoldsItsPartsInOrder) {
    const std::string html = a4_page(request(), shop());
    const std::vector<std::string> lines = {
        "<!doctype html><html lang=\"az\"><head><meta charset=\"utf-8\"><title>AKT</title>",
        "<div class=\"top\"><div><h1>Dadlı Künc</h1>",
        "<div class=\"biz\">Bakı, Nizami 5 • +994 50 111 22 33 • VÖEN: 1234567891</div></div>",
        "<div class=\"brand\">Çap: 05.03.2026 14:07<br>Varokan 1.70</div></div>",
        "<h2>AKT</h2><div class=\"stamp\">SURƏT</div>",
        "<table class=\"meta\"><tr><td>Tarix:</td><td><b>05.03.2026</b></td></tr><tr><td>Anbar:</td><td><b>Əsas</b></td></tr></table>",
        "<table class=\"items\"><thead><tr><th class=\"l\">№</th><th class=\"l\">Ad</th><th class=\"l\">Say</th></tr></thead>"
        "<tbody><tr><td class=\"l\">1</td><td class=\"l\">Un</td><td class=\"l\">2 kq</td></tr><tr><td class=\"l\">2</td>"
        "<td class=\"l\">Süd</td><td class=\"l\">1 l</td></tr></tbody></table>",
        "<table class=\"tot\"><tr><td>Cəmi:</td><td>3.00 AZN</td></tr></table>",
        "<div class=\"note\">Qeyd mətni</div>",
        "<div class=\"signs\"><div class=\"sign\">Təhvil verdi:<span></span></div><div class=\"sign\">Qəbul "
        "etdi:<span></span></div></div>",
        "<div class=\"foot\">varokan.az</div>",
        "<script>window.onload = function () {{ setTimeout(function () {{ window.print(); }}, 300); }};</script>",
        "</body></html>",
    };
    // Each part is a line of its own, in this order, after the stylesheet.
    std::size_t at = html.find("</style></head><body>\n");
    // The positions below are counted from this marker, so the test must stop here if it is not
    // found.
    ASSERT_NE(at, std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this checks what
    // the page begins with.
    EXPECT_EQ(html.rfind(lines[0] + "\n<style>\n @page", 0), 0u);
    at += std::string("</style></head><body>\n").size();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(html.compare(at, lines[i].size(), lines[i]), 0) << lines[i] << "\n--- found ---\n" << html.substr(at, 200);
        // The extra one steps over the line break that ends each part.
        at += lines[i].size() + 1;
    }
    // The loop has also counted a line break after the last part, which the page does not have,
    // hence the minus one.
    EXPECT_EQ(html.size(), at - 1);  // no line break after the end
    // Header values stand in a bold tag, and the reader reports that tag in the field where the
    // items table has its alignment.
    EXPECT_EQ(a4_rows(html, "meta")[0][1], (A4Cell{"b", "05.03.2026"}));
}

// An empty record gives the defaults. The other font sizes follow from the body size: at 13 the
// shop facts get 12, the heading 17 and the foot 10, and at 11 they get 10, 15 and 8. The shop
// name alone takes its size from the record's own title value.
TEST(A4Style, TheStylesheetFollowsTheRecord) {
    const std::string defaults = a4_css(a4_style("{}"));
    for (const char* part : {"body { font: 400 13px/1.45 \"Arial\", Arial, sans-serif; color:#000; margin:0; }",
                             ".top h1 { font-size:18px;", ".top .biz { color:#000; font-size:12px; }",
                             ".top .brand { font-size:11px;", "h2 { font-size:17px;", "font-size:15px; margin-bottom:6px; }",
                             ".tot { width:auto; margin:10px 0 0 auto; font-size:14px; }",
                             "font-weight:800; font-size:17px; border-top:3px solid #000; }",
                             ".foot { margin-top:24px; font-size:10px; color:#000;",
                             "border:1.5px solid #000; padding:5px 7px;", "background:#d9d9d9;",
                             "border-bottom:1.5px solid #000; height:26px;"})
        EXPECT_NE(defaults.find(part), std::string::npos) << part;
    EXPECT_EQ(std::count(defaults.begin(), defaults.end(), '\n'), 23);
    EXPECT_EQ(defaults.rfind("\n @page { size: A4; margin: 12mm; }\n", 0), 0u);
    // Switching dark off lightens text, borders and fills and thins the lines, and bold raises the
    // body weight from 400 to 600. A font family that is not accepted falls back to Arial without
    // an error.
    const std::string light = a4_css(a4_style(R"({"dark": false, "bold": true, "family": "Comic Sans", "size": 11, "title": 26})"));
    for (const char* part : {"body { font: 600 11px/1.45 \"Arial\"", "color:#111;", ".top .biz { color:#444; font-size:10px; }",
                             "border:1px solid #999;", "background:#eee;", "border-bottom:2px solid #000;",
                             "border-bottom:1px solid #000; height:26px;", ".top h1 { font-size:26px;",
                             "h2 { font-size:15px;", ".foot { margin-top:24px; font-size:8px; color:#444;"})
        EXPECT_NE(light.find(part), std::string::npos) << part;
    // An accepted family comes first in the font list, with Arial kept behind it.
    EXPECT_NE(a4_css(a4_style(R"({"family": "Verdana"})")).find("\"Verdana\", Arial"), std::string::npos);
}

// A blank shop name is replaced by the program's own. The facts are joined only where they are
// set, so a missing one leaves no stray bullet, and with none set the empty element stays.
TEST(A4Page, ShopHeaderShowsWhatIsSet) {
    struct Case {
        std::string name, address, phone, voen, shown_name, facts;
    } cases[] = {
        {"", "", "", "", "Varokan", ""},
        {"Çay evi", "", "", "77", "Çay evi", "VÖEN: 77"},
        {"Çay evi", "Gəncə", "", "77", "Çay evi", "Gəncə • VÖEN: 77"},
        {"Çay evi", "", "050", "", "Çay evi", "050"},
    };
    for (const Case& c : cases) {
        A4Shop s = shop();
        s.name = c.name, s.address = c.address, s.phone = c.phone, s.voen = c.voen;
        const std::string html = a4_page(request(), s);
        EXPECT_NE(html.find("<h1>" + c.shown_name + "</h1>"), std::string::npos) << c.name;
        // The closing tags are part of the searched text, so a further fact after the expected
        // ones would fail the check.
        EXPECT_NE(html.find("<div class=\"biz\">" + c.facts + "</div></div>"), std::string::npos) << c.facts;
    }
}

TEST(A4Page, LogoIsInlinedOnlyWhenGiven) {
    A4Shop s = shop();
    EXPECT_EQ(a4_page(request(), s).find("<img"), std::string::npos);
    s.logo_png = std::string("\x89PNG", 4);
    // Base64 turns three bytes into four characters: the first three of these four bytes give
    // "iVBO", and the last one gives "Rw" padded with "==".
    EXPECT_NE(a4_page(request(), s).find("src=\"data:image/png;base64,iVBORw==\""),
              std::string::npos);
}

// Only an empty text and a null count as no value; the number 0 is a value and keeps its row. When
// every field drops out, the empty table itself remains.
TEST(A4Page, HeaderFieldsWithoutValueAreLeftOut) {
    A4Request r = request();
    r.meta = {{"Boş:", ""}, {"Heç:", nullptr}, {"Sıfır:", 0}, {"Say:", 2.5}, {"Ad:", "Un"}};
    EXPECT_EQ(a4_texts(a4_page(r, shop()), "meta"),
              (Rows{{"Sıfır:", "0"}, {"Say:", "2.5"}, {"Ad:", "Un"}}));
    r.meta = {{"Boş:", ""}};
    EXPECT_NE(a4_page(r, shop()).find("<table class=\"meta\"></table>"), std::string::npos);
}

// The shorter of the two lists, heads and codes, sets the number of columns: with three heads and
// two codes "Say" disappears from the head and from every row. Unset and empty alignments are the
// exception and show every head.
TEST(A4Page, ColumnsFollowTheirAlignments) {
    struct Case {
        const char* what;
        std::optional<Texts> aligns;
        std::vector<A4Cell> head, first;
    } cases[] = {
        {"no aligns: every head, left", std::nullopt,
         {{"l", "№"}, {"l", "Ad"}, {"l", "Say"}},
         {{"l", "1"}, {"l", "Un"}, {"l", "2 kq"}}},
        {"one code per head", Texts{"c", "l", "r"},
         {{"c", "№"}, {"l", "Ad"}, {"r", "Say"}},
         {{"c", "1"}, {"l", "Un"}, {"r", "2 kq"}}},
        {"fewer codes than heads: the rest not shown", Texts{"r", "c"},
         {{"r", "№"}, {"c", "Ad"}},
         {{"r", "1"}, {"c", "Un"}}},
        {"empty aligns: every head, left", Texts{},
         {{"l", "№"}, {"l", "Ad"}, {"l", "Say"}},
         {{"l", "1"}, {"l", "Un"}, {"l", "2 kq"}}},
        {"more codes than heads; an unknown code is left", Texts{"x", "r", "r", "r"},
         {{"l", "№"}, {"r", "Ad"}, {"r", "Say"}},
         {{"l", "1"}, {"r", "Un"}, {"r", "2 kq"}}},
    };
    for (const Case& c : cases) {
        A4Request r = request();
        r.aligns = c.aligns;
        const auto rows = a4_rows(a4_page(r, shop()), "items");
        // One head row and two item rows; the check must stop the test, as the next lines read the
        // first two by index.
        ASSERT_EQ(rows.size(), 3u) << c.what;
        EXPECT_EQ(rows[0], c.head) << c.what;
        EXPECT_EQ(rows[1], c.first) << c.what;
    }
    // A short row has only its own cells, a long one is cut to the columns.
    A4Request r = request();
    // A row that is too short is not filled up with blank cells.
    r.rows = {{1}, {2, "Süd", "1 l", "artıq"}};
    EXPECT_EQ(a4_texts(a4_page(r, shop()), "items"), (Rows{{"№", "Ad", "Say"}, {"1"}, {"2", "Süd", "1 l"}}));
}

// The switch in the shop's style overrules the request, whose two signatures are still given.
// Switched off or with no signatures, the page keeps the empty container.
TEST(A4Page, SignaturePlacesFollowTheStyleSwitch) {
    A4Shop s = shop();
    EXPECT_EQ(a4_signs(a4_page(request(), s)).size(), 2u);
    s.style["signs"] = false;
    const std::string off = a4_page(request(), s);
    EXPECT_TRUE(a4_signs(off).empty());
    EXPECT_NE(off.find("<div class=\"signs\"></div>"), std::string::npos);
    A4Request none = request();
    none.signs.clear();
    EXPECT_NE(a4_page(none, shop()).find("<div class=\"signs\"></div>"), std::string::npos);
}

// These parts vanish together with their elements, unlike the header table and the signature
// container, which stay when empty. The searches use the markup and not the bare class names,
// because the stylesheet still names classes such as ".tot" when the part is absent.
TEST(A4Page, OptionalPartsAndPrintScript) {
    A4Request r = request();
    r.totals.clear();
    r.note.clear();
    r.stamp.clear();
    r.auto_print = false;
    const std::string html = a4_page(r, shop());
    for (const char* part : {"<table class=\"tot\">", "class=\"note\"", "class=\"stamp\"",
                             "<script", "window.print"})
        EXPECT_EQ(html.find(part), std::string::npos) << part;
}

// The sample holds all five characters that are escaped, and goes into each text of the request
// and of the shop header.
TEST(A4Page, EveryTextIsEscaped) {
    const std::string evil = "<b>Un & \"Co\" 'x'</b>";
    A4Request r;
    r.title = evil;
    r.meta = {{evil, evil}};
    r.headers = {evil};
    r.rows = {{evil}};
    r.totals = {{evil, evil}};
    r.signs = {evil};
    r.note = evil;
    r.stamp = evil;
    A4Shop s = shop();
    s.name = s.address = s.phone = s.voen = evil;
    const std::string html = a4_page(r, s);
    // The page writes bold tags of its own around header values, so a plain search for one would
    // always hit; an unescaped value would show as two tags in a row.
    EXPECT_EQ(html.find("<b><"), std::string::npos);
    EXPECT_EQ(html.find("\"Co\""), std::string::npos);
    // The ampersands of the entities themselves must not be escaped again, or "&lt;" would turn
    // into "&amp;lt;".
    const std::string escaped = "&lt;b&gt;Un &amp; &quot;Co&quot; &#x27;x&#x27;&lt;/b&gt;";
    EXPECT_NE(html.find("<title>" + escaped + "</title>"), std::string::npos);
    EXPECT_NE(html.find("<div class=\"note\">" + escaped + "</div>"), std::string::npos);
    // Read back, each cell holds the text as it was given.
    EXPECT_EQ(a4_texts(html, "meta"), (Rows{{evil, evil}}));
    // The first row is the column head, the second the item, so both kinds of cell are checked.
    EXPECT_EQ(a4_texts(html, "items"), (Rows{{evil}, {evil}}));
    EXPECT_EQ(a4_texts(html, "tot"), (Rows{{evil, evil}}));
    EXPECT_EQ(a4_signs(html), (std::vector<std::string>{evil}));
}

TEST(A4Money, TwoDecimalsWithBlankThousands) {
    const std::pair<double, const char*> cases[] = {
        {0, "0.00"},           {1234.5, "1 234.50"},      {-1234.5, "-1 234.50"},
        {0.125, "0.13"},       {2.675, "2.68"},           {1.005, "1.01"},
        {999.995, "1 000.00"}, {1234567.891, "1 234 567.89"}, {123456789.0, "123 456 789.00"},
        {3.9275, "3.93"},      {-0.001, "0.00"},
    };
    for (const auto& [amount, text] : cases) EXPECT_EQ(spaced_money(amount), text) << amount;
}

}  // namespace
}  // namespace varokan::app::a4_tests
