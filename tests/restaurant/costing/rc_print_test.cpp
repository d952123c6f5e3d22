// The technological card: its fields, rows, losses, totals and signature places from the
// recipe open in the editor, saved or not, and the page it writes read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/a4/a4_document.h"
#include "restaurant/screens/costing/rc_print_card.h"
#include "tests/app/a4/a4_page_reader.h"
#include "tests/app/fake_platform.h"
#include "tests/app/tmpdir_guard.h"
#include "tests/ui/screenshot_folder.h"
#include "tests/restaurant/costing/costing_fixture.h"

namespace varokan::restaurant::rc_print_tests {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Checks the printed technological card at two levels. The plain tests build a card with
// rc_tech_card from a dish record and recipe lines, then compare either the request's own fields
// or the texts read back from the page made by page_of. The RcPrintTest cases store products, open
// the costing screen, press the card button and look at what reached the fake browser. In those
// cases the runtime folder guard and the fake bundle have to be in place before the button is
// pressed.
RcLine line(const std::string& name, const std::string& ing_unit, const std::string& unit,
            double unit_cost, double gross, std::optional<double> net = std::nullopt) {
    RcLine ln;
    ln.ingredient_id = name;
    ln.name = name;
    ln.ing_unit = ing_unit;
    ln.unit = unit;
    ln.unit_cost = unit_cost;
    ln.gross = gross;
    ln.net = net;
    return ln;
}

// Lays `more` over a complete priced dish, so a case names only the fields it changes. A field
// given as null stays in the record as null, which is how a dish without a price or kind is made.
Record dish(const Record& more = Record::object()) {
    Record p = {{"id", "a1b2c3d4e5f6"}, {"name", "Pancake"}, {"unit", "porsiya"},
                {"category", "Səhər yeməyi"}, {"price", 6.5}, {"rs_kind", "dish"}};
    p.update(more);
    return p;
}

// The worked example: flour kept in kq shown in q, milk in l; yield 2, price 6.5.
RcLines example_lines() {
    return {line("Un", "kq", "q", 0.85, 0.15, 0.12), line("Süd", "l", "l", 1.9, 2)};
}

// Works on a copy, so the caller's card keeps its auto_print value. The printing time is a fixed
// text, which keeps the page independent of the clock.
std::string page_of(const app::A4Request& card) {
    app::A4Request quiet = card;
    quiet.auto_print = false;
    app::A4Shop shop;
    shop.printed_at = "05.03.2026 10:00";
    return app::a4_page(quiet, shop);
}

TEST(RcTechCard, TheWorkedExampleReadsBackFromThePage) {
    const app::A4Request card = rc_tech_card(dish(), example_lines(), 2.0, "05.03.2026");
    EXPECT_EQ(card.title, "TEXNOLOJİ KART");
    // The file name takes the first eight characters of the dish id: a1b2c3d4e5f6 gives a1b2c3d4.
    EXPECT_EQ(card.fname, "texnoloji_kart_a1b2c3d4");
    EXPECT_EQ(card.aligns, (Texts{"l", "l", "r", "r", "r", "r"}));
    EXPECT_TRUE(card.auto_print);
    EXPECT_TRUE(card.note.empty());
    EXPECT_TRUE(card.stamp.empty());
    EXPECT_EQ(card.signs, (Texts{"Aşpaz:", "Müdir:"}));
    EXPECT_EQ(card.rows[0][0], 1);  // the position is a number

    const std::string html = page_of(card);
    EXPECT_EQ(testing::a4_texts(html, "meta"), (Rows{{"Məhsul:", "Pancake"},
                                                     {"Növ:", "Menyu yeməyi"},
                                                     {"Kateqoriya:", "Səhər yeməyi"},
                                                     {"Çıxış:", "2 porsiya"},
                                                     {"Tarix:", "05.03.2026"}}));
    // Amounts are held in the ingredient's own unit and shown in the line's unit, so 0.15 kq reads
    // 150 q. The loss is (0.15 - 0.12) / 0.15 = 20%, and the cost is 0.15 * 0.85 = 0.1275, shown
    // as 0.13. Milk has no net, so the gross stands in the net column and the loss stays blank.
    EXPECT_EQ(testing::a4_texts(html, "items"),
              (Rows{{"№", "Tərkib", "Brutto", "Netto", "İtki", "Məbləğ"},
                    {"1", "Un", "150 q", "120 q", "20%", "0.13"},
                    {"2", "Süd", "2 l", "2 l", "", "3.80"}}));
    // The recipe costs 0.1275 + 3.80 = 3.9275, shown as 3.93. A yield of 2 makes a portion
    // 1.96375, shown as 1.96, and 1.96375 / 6.5 gives the 30.2%.
    EXPECT_EQ(testing::a4_texts(html, "tot"), (Rows{{"Reseptin mayası:", "3.93 AZN"},
                                                       {"Maya — 1 porsiya:", "1.96 AZN"},
                                                       {"Satış qiyməti:", "6.50 AZN"},
                                                       {"Food cost:", "30.2%"}}));
    EXPECT_EQ(testing::a4_signs(html), (Texts{"Aşpaz:", "Müdir:"}));
    // Row 0 holds the heads, so row 1 is the first ingredient. Its cell classes must follow
    // card.aligns: two columns to the left, four to the right.
    const auto items = testing::a4_rows(html, "items");
    for (std::size_t col = 0; col < 6; ++col)
        EXPECT_EQ(items[1][col].cls, col < 2 ? "l" : "r") << col;
}

// Blank and 0% are different results: a loss of 0.05 % prints nothing, while 0.3 % prints a
// rounded zero. The pair 2.5 to 2 and 3.5 to 4 is needed to pin the rounding, since rounding
// halves up would give 3 and 4, and rounding them down 2 and 3. The rows with a gross of zero keep
// the division from being reached with nothing to divide by.
TEST(RcTechCard, LossShowsAboveAHundredthOfAPercentInWholePercents) {
    const struct {
        double gross, net;
        const char* shown;
    } cases[] = {
        {1, 0.9995, ""},   // exactly 0.05 %
        {1, 0.997, "0%"},  // 0.3 %
        {1, 0.975, "2%"},  // 2.5 %: the even neighbour
        {1, 0.965, "4%"},  // 3.5 %: the even neighbour
        {0.2, 0.15, "25%"},
        {1, 1.2, ""},      // more net than gross
        {0, 0, ""},        // no gross
        {0, 0.1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rc_loss_text(c.gross, c.net), c.shown) << c.gross << " " << c.net;
}

TEST(RcTechCard, OnlyAPricedDishShowsPriceAndFoodCost) {
    const struct {
        // Fields laid over dish(), whose price is 6.5. The semi-finished case therefore still
        // carries a price, and it is its kind that removes the price and food cost rows.
        Record more;
        const char* kind;
        // Two totals are the recipe's cost and the cost of one portion; four add the selling price
        // and the food cost.
        std::size_t totals;
    } cases[] = {
        {Record{{"rs_kind", "semi"}}, "Yarımfabrikat", 2},
        {Record{{"rs_kind", "dish"}, {"price", 0}}, "Menyu yeməyi", 2},
        {Record{{"rs_kind", "dish"}, {"price", nullptr}}, "Menyu yeməyi", 2},
        {Record{{"rs_kind", nullptr}}, "Menyu yeməyi", 4},
        {Record{{"rs_kind", "dish"}}, "Menyu yeməyi", 4},
    };
    for (const auto& c : cases) {
        const app::A4Request card = rc_tech_card(dish(c.more), example_lines(), 2.0, "05.03.2026");
        EXPECT_EQ(text_of(card.meta[1].second), c.kind) << c.more.dump();
        EXPECT_EQ(card.totals.size(), c.totals) << c.more.dump();
    }
}

// A missing, zero or negative yield is replaced by 1 both in the yield row and in the division.
// The cost of a portion then equals the whole recipe, 3.93, where the worked example's yield of 2
// gives 1.96.
TEST(RcTechCard, ABadYieldCountsAsOne) {
    for (const std::optional<double> yield : {std::optional<double>(), std::optional<double>(0.0),
                                              std::optional<double>(-3.0)}) {
        const app::A4Request card = rc_tech_card(dish(), example_lines(), yield, "05.03.2026");
        EXPECT_EQ(text_of(card.meta[3].second), "1 porsiya");
        EXPECT_EQ(text_of(card.totals[1].second), "3.93 AZN");
    }
}

TEST(RcTechCard, EmptyRecipeLargeCostsAndShortIds) {
    // An id shorter than eight characters goes into the file name whole, and a recipe without
    // lines still gets its totals, as zeros.
    app::A4Request card = rc_tech_card(dish({{"id", "ab"}}), {}, 1.0, "05.03.2026");
    EXPECT_TRUE(card.rows.empty());
    EXPECT_EQ(card.fname, "texnoloji_kart_ab");
    EXPECT_EQ(text_of(card.totals[0].second), "0.00 AZN");
    EXPECT_EQ(text_of(card.totals[1].second), "0.00 AZN");
    EXPECT_EQ(testing::a4_texts(page_of(card), "items").size(), 1u);  // the heads only

    card = rc_tech_card(dish(), {line("Ət", "kq", "kq", 1234.5, 1)}, 1.0, "05.03.2026");
    // Thousands are set apart by a space. The row's amount has no currency, while the total of the
    // same value ends in AZN.
    EXPECT_EQ(text_of(card.rows[0][5]), "1 234.50");
    EXPECT_EQ(text_of(card.totals[0].second), "1 234.50 AZN");
}

// XDG_RUNTIME_DIR pointed at a folder of the test while the guard lives.
struct RuntimeDirGuard : testing::EnvFolderGuard {
    explicit RuntimeDirGuard(const std::filesystem::path& folder)
        : EnvFolderGuard("XDG_RUNTIME_DIR", folder) {}
};

class RcPrintTest : public RsCostingTest {
  protected:
    // A file that cannot be opened gives an empty string rather than an error, so a missing page
    // shows up in the comparisons that follow.
    std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Records the pages sent to the browser and lets a test refuse an opening or hold it
    // unfinished. It takes effect once its bundle is given to the window.
    testing::FakePlatform fake;
};

TEST_F(RcPrintTest, TheButtonPrintsWhatTheEditorHoldsNow) {
    const std::string flour = raw("Un", "kq", 0.85);
    const std::string milk = raw("Süd", "l", 1.9);
    // The angle brackets in the name show whether the page writes it as text: it has to read back
    // whole from the meta block.
    const std::string pancake =
        add("Pancake <ev>", "dish", Record{{"unit", "porsiya"}, {"price", 6.5}, {"category", "Səhər"}});
    rs().rs_save_recipe(pancake,
                        Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.15},
                                              {"qty_net", 0.12}, {"unit", "q"}}}),
                        1);
    // The guard has to be alive when the button is pressed, because the page is expected in
    // varokan-a4 under this folder.
    RuntimeDirGuard runtime(dir.path() / "run");
    window->set_os(fake.bundle());
    RsCostingScreen& s = open_recipe(pancake);
    // A line added and not saved is on the card too.
    s._rc_lines.push_back(line("Süd", "l", "l", 1.9, 2));
    // The helper used the name as the id; the line needs the id of the stored milk, as a line
    // added in the editor would have.
    s._rc_lines.back().ingredient_id = milk;
    const RcLines before = s._rc_lines;
    press(*s._rc_panel, "Texnoloji kart (A4)");

    ASSERT_EQ(fake.browser.pages.size(), 1u);
    const std::filesystem::path page(fake.browser.pages[0]);
    EXPECT_EQ(page.parent_path(), dir.path() / "run" / "varokan-a4");
    // Only the start of the file name is compared, so whatever follows the dish id is left open.
    EXPECT_EQ(page.filename().string().rfind("varokan_texnoloji_kart_" + pancake.substr(0, 8), 0), 0u);
    const std::string html = read(page.string());
    EXPECT_EQ(testing::a4_texts(html, "items"),
              (Rows{{"№", "Tərkib", "Brutto", "Netto", "İtki", "Məbləğ"},
                    {"1", "Un", "150 q", "120 q", "20%", "0.13"},
                    {"2", "Süd", "2 l", "2 l", "", "3.80"}}));
    EXPECT_EQ(testing::a4_texts(html, "meta")[0], (Texts{"Məhsul:", "Pancake <ev>"}));
    // Unlike a page from page_of, this one must carry the print script. The doubled braces are
    // matched as they stand; in JavaScript the inner pair is just a block.
    EXPECT_NE(html.find("setTimeout(function () {{ window.print(); }}, 300)"), std::string::npos);
    // Nothing changed in the editor or the store.
    EXPECT_EQ(s._rc_lines.size(), before.size());
    // The store still has the flour line alone, although the card showed two rows, so printing did
    // not save the recipe.
    EXPECT_EQ(rs().rs_recipe(pancake).size(), 1u);
    EXPECT_TRUE(warnings().empty());
}

// A page the desktop cannot open (no program for it: the opener ends with an error after
// it started) is told in the box "A4 çap", as a refusal at once is; an opener that ends
// well leaves no box.
TEST_F(RcPrintTest, APageThatCannotBeOpenedIsToldInTheA4Box) {
    auto& dialogs = varokan::testing::install_fake_dialogs(*window);
    const std::string soup = add("Şorba", "dish", Record{{"unit", "porsiya"}});
    RuntimeDirGuard runtime(dir.path() / "run");
    const struct {
        const char* what;
        // `ends_well` counts only when the opening was not refused, since a refused one has
        // nothing left to finish.
        bool refused, ends_well;
        size_t boxes;
    } cases[] = {
        {"refused at once", true, false, 1},
        {"the opener ends with an error", false, false, 1},
        {"the opener ends well", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        fake.browser.refuse_pages = c.refused;
        // A refusal has no opening to follow. Otherwise the test shares the opening with the fake
        // browser and decides below when and how it ends.
        fake.browser.opening = c.refused ? nullptr : std::make_shared<platform::PageOpening>();
        window->set_os(fake.bundle());
        RsCostingScreen& s = open_recipe(soup);
        press(*s._rc_panel, "Texnoloji kart (A4)");
        if (fake.browser.opening) {
            EXPECT_TRUE(dialogs.messages.empty()) << "the opener is still at work";
            fake.browser.opening->finish(c.ends_well);
        }
        // Where a box is due, the wait stops as soon as it appears. Where none is due, the
        // condition should stay false, and the shorter wait runs out in full to give a wrong box
        // time to show.
        run_until([&] { return !dialogs.messages.empty(); }, c.boxes ? 5000 : 600);
        ASSERT_EQ(dialogs.messages.size(), c.boxes);
        // Only the beginning is matched, since the text after the line break depends on how the
        // opening failed.
        if (c.boxes) EXPECT_EQ(dialogs.messages[0].rfind("error|A4 çap|Sənədi açmaq alınmadı:\n", 0), 0u);
    }
}

// Picture-only: the worked example's card as the button writes it, kept beside the
// screenshots as technological_card.html for a person to render and look at.
using RcPrintPictures = RcPrintTest;

// The shop's details are stored first so that the card can be looked at with real-looking data.
// Both lines and the yield of 2 are saved here, so the editor holds the worked example without
// unsaved changes.
TEST_F(RcPrintPictures, WorkedExampleCard) {
    window->shop_store()->set_meta("business_name", "Dadlı Künc");
    window->shop_store()->set_meta("business_address", "Bakı, Nizami küç. 5");
    window->shop_store()->set_meta("business_phone", "+994 50 111 22 33");
    window->shop_store()->set_meta("business_voen", "1234567891");
    const std::string flour = raw("Un", "kq", 0.85);
    const std::string milk = raw("Süd", "l", 1.9);
    const std::string pancake = add("Pancake", "dish",
                                    Record{{"unit", "porsiya"}, {"price", 6.5}, {"category", "Səhər yeməyi"}});
    rs().rs_save_recipe(pancake,
                        Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.15},
                                              {"qty_net", 0.12}, {"unit", "q"}},
                                       Record{{"ingredient_id", milk}, {"qty_gross", 2}, {"unit", "l"}}}),
                        2);
    RuntimeDirGuard runtime(dir.path() / "run");
    window->set_os(fake.bundle());
    RsCostingScreen& s = open_recipe(pancake);
    press(*s._rc_panel, "Texnoloji kart (A4)");
    ASSERT_EQ(fake.browser.pages.size(), 1u);
    // A copy that can be cut: the script goes from its opening tag through the closing tag and its
    // line break, whose length together is the 10 below.
    std::string html = read(fake.browser.pages[0]);
    // Without the print script, so that a headless render shows the page itself.
    if (const std::size_t at = html.find("<script>"); at != std::string::npos)
        html.erase(at, html.find("</script>\n", at) + 10 - at);
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // test ends, and an earlier one is overwritten.
    std::ofstream(varokan::testing::screenshot_folder() / "technological_card.html") << html;
}

}  // namespace
}  // namespace varokan::restaurant::rc_print_tests
