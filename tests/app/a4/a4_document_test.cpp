// The A4 page builder: the parts of a page in their order, the shop header, header fields
// without values left out, the items table's columns by their alignments, signature places
// by the style's switch, the print script, every text escaped, and the money text.
#include <gtest/gtest.h>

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

A4Shop shop() {
    A4Shop s;
    s.name = "Dadlı Künc";
    s.address = "Bakı, Nizami 5";
    s.phone = "+994 50 111 22 33";
    s.voen = "1234567891";
    s.printed_at = "05.03.2026 14:07";
    s.program = "Varokan v1.70";
    return s;
}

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

TEST(A4Page, HoldsItsPartsInOrder) {
    const std::string html = a4_page(request(), shop());
    EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"az\">", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>AKT</title>"), std::string::npos);
    const std::vector<std::string> parts = {
        "<div class=\"shop-name\">Dadlı Künc</div>",
        "<div class=\"shop-facts\">Bakı, Nizami 5 • +994 50 111 22 33 • VÖEN: 1234567891</div>",
        "<div class=\"printed\">Çap: 05.03.2026 14:07 · Varokan v1.70</div>",
        "<h1>AKT</h1>",
        "<div class=\"stamp\">SURƏT</div>",
        "<table class=\"meta\">",
        "<table class=\"items\">",
        "<table class=\"totals\">",
        "<div class=\"note\">Qeyd mətni</div>",
        "<div class=\"signs\">",
        "setTimeout(function () { window.print(); }, 300)",
    };
    for (std::size_t i = 1; i < parts.size(); ++i)
        EXPECT_LT(at(html, parts[i - 1]), at(html, parts[i])) << parts[i];
    EXPECT_EQ(a4_texts(html, "meta"), (Rows{{"Tarix:", "05.03.2026"}, {"Anbar:", "Əsas"}}));
    EXPECT_EQ(a4_texts(html, "items"), (Rows{{"№", "Ad", "Say"}, {"1", "Un", "2 kq"}, {"2", "Süd", "1 l"}}));
    EXPECT_EQ(a4_texts(html, "totals"), (Rows{{"Cəmi:", "3.00 AZN"}}));
    EXPECT_EQ(a4_signs(html), (std::vector<std::string>{"Təhvil verdi:", "Qəbul etdi:"}));
    // Header values and totals are the bold column.
    EXPECT_EQ(a4_rows(html, "meta")[0][1], (A4Cell{"v", "05.03.2026"}));
}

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
        EXPECT_NE(html.find("<div class=\"shop-name\">" + c.shown_name + "</div>"), std::string::npos)
            << c.name;
        const std::string facts = "<div class=\"shop-facts\">" + c.facts + "</div>";
        EXPECT_EQ(html.find("<div class=\"shop-facts\">") != std::string::npos, !c.facts.empty());
        if (!c.facts.empty()) EXPECT_NE(html.find(facts), std::string::npos) << c.facts;
    }
}

TEST(A4Page, LogoIsInlinedOnlyWhenGiven) {
    A4Shop s = shop();
    EXPECT_EQ(a4_page(request(), s).find("<img"), std::string::npos);
    s.logo_png = std::string("\x89PNG", 4);
    EXPECT_NE(a4_page(request(), s).find("src=\"data:image/png;base64,iVBORw==\""),
              std::string::npos);
}

TEST(A4Page, HeaderFieldsWithoutValueAreLeftOut) {
    A4Request r = request();
    r.meta = {{"Boş:", ""}, {"Heç:", nullptr}, {"Sıfır:", 0}, {"Say:", 2.5}, {"Ad:", "Un"}};
    EXPECT_EQ(a4_texts(a4_page(r, shop()), "meta"),
              (Rows{{"Sıfır:", "0"}, {"Say:", "2.5"}, {"Ad:", "Un"}}));
    r.meta = {{"Boş:", ""}};
    EXPECT_EQ(a4_page(r, shop()).find("<table class=\"meta\">"), std::string::npos);
}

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
        {"more codes than heads; an unknown code is left", Texts{"x", "r", "r", "r"},
         {{"l", "№"}, {"r", "Ad"}, {"r", "Say"}},
         {{"l", "1"}, {"r", "Un"}, {"r", "2 kq"}}},
    };
    for (const Case& c : cases) {
        A4Request r = request();
        r.aligns = c.aligns;
        const auto rows = a4_rows(a4_page(r, shop()), "items");
        ASSERT_EQ(rows.size(), 3u) << c.what;
        EXPECT_EQ(rows[0], c.head) << c.what;
        EXPECT_EQ(rows[1], c.first) << c.what;
    }
    // A short row gets empty cells, a long one is cut to the columns.
    A4Request r = request();
    r.rows = {{1}, {2, "Süd", "1 l", "artıq"}};
    EXPECT_EQ(a4_texts(a4_page(r, shop()), "items"),
              (Rows{{"№", "Ad", "Say"}, {"1", "", ""}, {"2", "Süd", "1 l"}}));
}

TEST(A4Page, SignaturePlacesFollowTheStyleSwitch) {
    A4Shop s = shop();
    EXPECT_EQ(a4_signs(a4_page(request(), s)).size(), 2u);
    s.signs = false;
    const std::string off = a4_page(request(), s);
    EXPECT_TRUE(a4_signs(off).empty());
    EXPECT_EQ(off.find("class=\"signs\""), std::string::npos);
    A4Request none = request();
    none.signs.clear();
    EXPECT_EQ(a4_page(none, shop()).find("class=\"signs\""), std::string::npos);
}

TEST(A4Page, OptionalPartsAndPrintScript) {
    A4Request r = request();
    r.totals.clear();
    r.note.clear();
    r.stamp.clear();
    r.auto_print = false;
    const std::string html = a4_page(r, shop());
    for (const char* part : {"<table class=\"totals\">", "class=\"note\"", "class=\"stamp\"",
                             "<script", "window.print"})
        EXPECT_EQ(html.find(part), std::string::npos) << part;
}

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
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("\"Co\""), std::string::npos);
    const std::string escaped = "&lt;b&gt;Un &amp; &quot;Co&quot; &#39;x&#39;&lt;/b&gt;";
    EXPECT_NE(html.find("<title>" + escaped + "</title>"), std::string::npos);
    EXPECT_NE(html.find("<div class=\"note\">" + escaped + "</div>"), std::string::npos);
    // Read back, each cell holds the text as it was given.
    EXPECT_EQ(a4_texts(html, "meta"), (Rows{{evil, evil}}));
    EXPECT_EQ(a4_texts(html, "items"), (Rows{{evil}, {evil}}));
    EXPECT_EQ(a4_texts(html, "totals"), (Rows{{evil, evil}}));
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
