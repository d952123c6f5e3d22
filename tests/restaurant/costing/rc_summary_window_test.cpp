// The cost summary on the real window: the strip's cards and colours for a dish and a
// semi-finished product, the yield typed key by key, the bad-yield notice, the target
// from the settings, and the hint line following the wrong-unit doubts.
#include <gtest/gtest.h>

#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "tests/restaurant/costing/rc_table_fixture.h"

namespace varokan::restaurant {
namespace {

// Runs the summary strip on a live costing screen: a test opens a recipe, changes the yield, a
// line's amount or the settings, and reads the strip's labels back. strip() gives their texts in
// order, a card's value at an even index and its caption right after it, with the bad-yield notice
// last. s() looks the screen up on each call, so a test can go from one recipe to the next. Tests
// that need an exact yield call clear_yield() before type_yield(), which only adds at the end.
class RcSummaryTest : public RcTableTest {
  protected:
    Texts strip() { return label_texts(*s()._rc_sum); }
    // The strip's label showing `text`.
    ui::Widget* value_label(const std::string& text) { return find(*s()._rc_sum, "Label", text); }
    // The dividers between the cards.
    int dividers() {
        // A frame with nothing in it counts as a divider, which sets it apart from a card holding
        // labels: four cards give 3, two cards give 1.
        int n = 0;
        for (const auto& c : s()._rc_sum->children()) n += c->kind() == "Frame" && c->children().empty();
        return n;
    }
    // Types `text` into the yield entry at its end, one key at a time.
    void type_yield(const std::string& text) {
        // The focus comes first because type() sends its keys to an open cell editor, or else to
        // whatever holds the focus. A failed assertion leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(app::loop::give_focus(s()._rc_yield->entry_path()));
        type(text);
    }
    // Empties the entry without a key event, so a test that wants the strip for an empty entry
    // calls _rc_summary() itself.
    void clear_yield() {
        s()._rc_yield->erase("0");
        s()._rc_yield->icursor("end");
    }
};

TEST_F(RcSummaryTest, ADishAgainstTheTarget) {
    open_stored();  // 0.18 + 1.20 + 0.25 for one portion at 6.00
    // The food cost is 1.63 / 6.00 = 27.17%, the profit 6.00 - 1.63, and the recommended price
    // 1.63 / 0.30 = 5.43.
    EXPECT_EQ(strip(), (Texts{"1.63 ₼", "maya — 1 porsiya", "27%", "food cost", "4.37 ₼", "qazanc", "5.43 ₼",
                              "tövsiyə qiymət (30%)"}));
    EXPECT_EQ(dividers(), 3);
    ui::Widget* fc = value_label("27%");
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(text_of(fc->cget("text_color")), SAGE);
    EXPECT_EQ(text_of(value_label("1.63 ₼")->cget("text_color")), window->look()._text());
    EXPECT_EQ(text_of(find(*s()._rc_sum, "Label", "qazanc")->cget("text_color")), window->look()._muted());
    EXPECT_EQ(find(*s()._rc_sum, "Label", "Çıxışı düzgün yazın"), nullptr);
}

TEST_F(RcSummaryTest, TheYieldTypedKeyByKey) {
    open_stored();
    clear_yield();
    type_yield("2");
    EXPECT_EQ(strip().at(0), "0.82 ₼");  // 1.63 / 2, to the till's rounding of 0.815
    type_yield(",");
    EXPECT_EQ(strip().at(0), "0.82 ₼");  // "2," reads as 2
    EXPECT_EQ(find(*s()._rc_sum, "Label", "Çıxışı düzgün yazın"), nullptr);
    type_yield("5");
    EXPECT_EQ(s()._rc_yield_value(), 2.5);
    EXPECT_EQ(strip().at(0), "0.65 ₼");
    // "2,5x" is no number: the unit cost drops to 0 instead of keeping the last good 0.65.
    type_yield("x");
    EXPECT_EQ(s()._rc_yield_value(), std::nullopt);
    EXPECT_EQ(strip().at(0), "0.00 ₼");
    ui::Widget* notice = find(*s()._rc_sum, "Label", "Çıxışı düzgün yazın");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(text_of(notice->cget("text_color")), BRICK);
    clear_yield();
    // Zero reads as a number but is refused like text, since the recipe's cost is divided by the
    // yield.
    type_yield("0");
    EXPECT_NE(find(*s()._rc_sum, "Label", "Çıxışı düzgün yazın"), nullptr);
    clear_yield();
    s()._rc_summary();
    EXPECT_EQ(s()._rc_yield_value(), 1.0);  // an empty entry is one
    EXPECT_EQ(strip().at(0), "1.63 ₼");
    EXPECT_EQ(find(*s()._rc_sum, "Label", "Çıxışı düzgün yazın"), nullptr);
}

TEST_F(RcSummaryTest, ASemiFinishedProductAndTheShopsTarget) {
    rs().rs_save_settings(0, false, 27.5);
    const std::string dough = add("Xəmir", "semi", Record{{"unit", "kq"}});
    rs().rs_save_recipe(dough, Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 5}, {"unit", "kq"}},
                                              Record{{"ingredient_id", eggs}, {"qty_gross", 26}, {"unit", "ədəd"}}}),
                        5);
    open_recipe(dough);  // 6.00 + 6.50 for 5 kq
    EXPECT_EQ(strip(), (Texts{"2.50 ₼", "maya — 1 kq", "12.50 ₼", "reseptin cəmi (5 kq)"}));
    EXPECT_EQ(dividers(), 1);
    clear_yield();
    // A negative yield zeroes the unit cost and the caption's amount; the total of 12.50 stays, as
    // it does not depend on the yield.
    type_yield("-2");
    EXPECT_EQ(strip(), (Texts{"0.00 ₼", "maya — 1 kq", "12.50 ₼", "reseptin cəmi (0 kq)", "Çıxışı düzgün yazın"}));

    open_stored();
    EXPECT_EQ(strip().at(7), "tövsiyə qiymət (27.5%)");
    EXPECT_EQ(text_of(value_label("27%")->cget("text_color")), SAGE);  // 27.17% against 27.5
}

TEST_F(RcSummaryTest, TheTargetIsAskedOnceForEachOpenedRecipe) {
    RsCostingScreen& sc = open_stored();
    EXPECT_EQ(strip().at(7), "tövsiyə qiymət (30%)");
    rs().rs_save_settings(0, false, 40);
    // The entry already holds 1, so it now reads 11; only the caption is checked, which the yield
    // does not touch.
    type_yield("1");  // the strip is redrawn on every key, from the target read at opening
    EXPECT_EQ(strip().at(7), "tövsiyə qiymət (30%)");
    sc._rc_open(qutab);
    app::loop::settle();
    EXPECT_EQ(strip().at(7), "tövsiyə qiymət (40%)");
}

TEST_F(RcSummaryTest, TheHintFollowsTheFirstDoubt) {
    RsCostingScreen& sc = open_stored();
    const std::string usage =
        "Sətri seçib rəqəm yazın  ·  iki klik — dəyiş  ·  Vahid ⇄ — kq / q, l / ml  ·  Delete — sil  ·  "
        "netto boşdursa brutto götürülür";
    EXPECT_EQ(text_of(sc._rc_hint->cget("text")), usage);
    EXPECT_EQ(text_of(sc._rc_hint->cget("text_color")), window->look()._muted());
    // 0.5 q of flour and 25 kq of meat: both look typed in the wrong unit.
    sc._rc_edit(flour, "g");
    editor()->call("delete", {0, "end"});
    type("0,5");
    // Stores 0.0005 kq and moves on to the meat's gross cell, so the next delete empties another
    // editor.
    keys({"Return"});
    editor()->call("delete", {0, "end"});
    type("25");
    keys({"Escape"});
    sc._rc_edit(meat, "g");
    editor()->call("delete", {0, "end"});
    type("25");
    // Return stores 25 kq and opens the eggs' cell, which Escape closes unchanged.
    keys({"Return", "Escape"});
    const std::string end = " nəzərdə tutulubsa, Vahid sütununa klikləyin";
    EXPECT_EQ(text_of(sc._rc_hint->cget("text")), "⚠ Un: 0.5 q — kq" + end);
    EXPECT_EQ(text_of(sc._rc_hint->cget("text_color")), OCHRE);
    sc._rc_edit(flour, "g");
    editor()->call("delete", {0, "end"});
    type("500");
    keys({"Return", "Escape"});
    EXPECT_EQ(text_of(sc._rc_hint->cget("text")), "⚠ Ət: 25 kq — çox görünür, q" + end);
    // The shown 25 stays and only its unit changes, which takes the stored gross from 25 to 0.025
    // kq.
    sc._rc_toggle_unit(meat);  // 25 q now
    EXPECT_EQ(text_of(sc._rc_hint->cget("text")), usage);
    EXPECT_EQ(text_of(sc._rc_hint->cget("text_color")), window->look()._muted());
}

TEST_F(RcSummaryTest, Screenshot) {
    const std::string dough = add("Xəmir", "semi", Record{{"unit", "kq"}});
    // Amounts are stored in the ingredient's own unit: 1.5 of milk is 1.5 l, shown as 1500 ml.
    rs().rs_save_recipe(dough, Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 5}, {"unit", "kq"}},
                                              Record{{"ingredient_id", milk}, {"qty_gross", 1.5}, {"unit", "ml"}},
                                              Record{{"ingredient_id", eggs}, {"qty_gross", 26}, {"unit", "ədəd"}}}),
                        5);
    open_recipe(dough);
    clear_yield();
    type_yield("bes");
    EXPECT_EQ(strip().back(), "Çıxışı düzgün yazın");
    app::loop::wait(200);
    std::cout << "screenshot: " << app::loop::screenshot("rc_summary_bad_yield") << "\n";
}

// Each call after _rc_empty() would draw into widgets that are gone and has to return without
// touching them. The test also needs _rc_lines to keep its lines, as it reads the first one
// afterwards.
TEST_F(RcSummaryTest, AStripThatIsGoneIsLeftAlone) {
    RsCostingScreen& sc = open_stored();
    sc._rc_empty();  // the placeholder replaces the editor panel
    app::loop::settle();
    sc._rc_summary();
    sc._rc_redraw();
    sc._rc_update_row(sc._rc_lines[0]);
    sc._rc_toggle_unit(flour);
    EXPECT_EQ(RsCostingScreen::live(*window), &sc);
}

}  // namespace
}  // namespace varokan::restaurant
