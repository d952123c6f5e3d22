// The costing screen: the dish list and the recipe editor opened from it.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/costing/rc_dish_rows.h"
#include "tests/restaurant/costing/rc_screen_fixture.h"

namespace varokan::restaurant {
namespace {

TEST_F(RsCostingTest, ARecipeOpensWithItsStoredLines) {
    const std::string flour = raw("Un", "kq", 1.2);
    const std::string pastry = add("Qutab", "dish", Record{{"price", 3}});
    // The stored quantity is in the ingredient's unit even when the line's unit is q, so 0.2 means
    // 0.2 kq and must load unscaled. With no qty_net stored, the net stays unset and does not
    // become zero.
    rs().rs_save_recipe(pastry, Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.2}, {"unit", "q"}}}), 1);
    RsCostingScreen& s = open_recipe(pastry);
    ASSERT_EQ(s._rc_lines.size(), 1u);
    EXPECT_EQ(s._rc_lines[0].ingredient_id, flour);
    EXPECT_EQ(s._rc_lines[0].unit, "q");
    EXPECT_DOUBLE_EQ(s._rc_lines[0].gross, 0.2);
    EXPECT_FALSE(s._rc_lines[0].net.has_value());
    // The table's rows are keyed by ingredient id, which is how a line is found from its row.
    EXPECT_EQ(s._rc_lt->items(), (Texts{flour}));
}

using RcListTest = RcScreenTest;

// At a target of 30 and a price of 10 the colour follows the unrounded food cost, and the
// shown number is rounded half to even.
TEST_F(RcListTest, FoodCostIsShownRoundedAndColouredByItsUnroundedValue) {
    struct Case {
        double cost;
        std::string fc;
        Texts tags;
    };
    // Up to 30 there is no tag, above 30 and up to 40 amber, above 40 red. 4.04 gives 40.4%, shown
    // as 40% like 4.00 but red. Halves go to the even number: 42.5 becomes 42, 32.5 becomes 32 and
    // 15.5 becomes 16.
    const std::vector<Case> cases = {
        {3.50, "35%", {"amber"}}, {4.00, "40%", {"amber"}}, {4.04, "40%", {"red"}}, {3.00, "30%", {}},
        {3.04, "30%", {"amber"}}, {4.25, "42%", {"red"}},   {3.25, "32%", {"amber"}}, {1.55, "16%", {}},
    };
    std::vector<std::string> ids;
    for (size_t i = 0; i < cases.size(); ++i)
        ids.push_back(owner("Yemək " + std::to_string(i), cases[i].cost, Record{{"price", 10}}));
    RsCostingScreen& s = opened();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].cost);
        EXPECT_EQ(cells(s, ids[i]), (Texts{"Yemək " + std::to_string(i), fmt_money(cases[i].cost), cases[i].fc}));
        EXPECT_EQ(tags(*s._rc_tree, ids[i]), cases[i].tags);
    }
}

TEST_F(RcListTest, TheShopsTargetMovesTheColourBands) {
    const std::string a = owner("A", 3.00, Record{{"price", 10}});
    const std::string b = owner("B", 3.04, Record{{"price", 10}});
    const std::string c = owner("C", 2.00, Record{{"price", 10}});
    // Red starts ten points above the target, so at 20 the amber band runs from just over 20 to
    // 30. A at 30% is still amber, B at 30.4% is red, and C, exactly on the target, has no tag.
    rs().set_meta("rs_target_fc", "20");
    RsCostingScreen& s = opened();
    EXPECT_EQ(tags(*s._rc_tree, a), (Texts{"amber"}));
    EXPECT_EQ(tags(*s._rc_tree, b), (Texts{"red"}));
    EXPECT_EQ(tags(*s._rc_tree, c), (Texts{}));
    // An unreadable target counts as 30.
    rs().set_meta("rs_target_fc", "çox");
    // The target is read again on a fill, so the open screen picks up the change. Back at 30, A
    // sits on the target and loses its tag while B turns amber.
    s._rc_fill();
    EXPECT_EQ(tags(*s._rc_tree, a), (Texts{}));
    EXPECT_EQ(tags(*s._rc_tree, b), (Texts{"amber"}));
}

TEST_F(RcListTest, WithoutPriceCostOrRecipeTheFoodCostIsNotAFigure) {
    // A semi-finished product has no price to divide by, so its cost is shown and the food cost is
    // a dash.
    const std::string semi = owner("Sous", 2.5, Record::object(), "semi");
    // A zero cost counts as no cost: both cells show a dash, not 0%, although there is a price.
    const std::string free_dish = owner("Su qabı", 0, Record{{"price", 1}});
    // 1.5 over 2 would be 75% and red, so this row proves that the missing recipe is decided
    // before any figure is worked out.
    const std::string none = add("Kompot", "dish", Record{{"price", 2}, {"cost", 1.5}});
    RsCostingScreen& s = opened();
    EXPECT_EQ(cells(s, semi), (Texts{"Sous  · yarımfabrikat", fmt_money(2.5), "—"}));
    EXPECT_EQ(tags(*s._rc_tree, semi), (Texts{}));
    EXPECT_EQ(cells(s, free_dish), (Texts{"Su qabı", "—", "—"}));
    EXPECT_EQ(tags(*s._rc_tree, free_dish), (Texts{}));
    // No recipe: its stored cost, "yox" and the muted colour, although price and cost are set.
    EXPECT_EQ(cells(s, none), (Texts{"Kompot", fmt_money(1.5), "yox"}));
    EXPECT_EQ(tags(*s._rc_tree, none), (Texts{"off"}));
}

TEST_F(RcListTest, DishesComeFirstThenByCategoryAndNameByCodePoint) {
    // Category "A" would sort ahead of the others, so finding this row last shows that the kind of
    // product outranks the category.
    owner("Xəmir", 1, Record{{"category", "A"}}, "semi");
    owner("Bozbaş", 1, Record{{"category", "Şorbalar"}});
    owner("kompot", 1, Record{{"category", "İçki"}});
    owner("Dolma", 1, Record{{"category", "Ana yemək"}});
    owner("Çay", 1, Record{{"category", "Zövq"}});
    owner("Ayran", 1, Record{{"category", "İçki"}});
    // Compared with case, "ana yemək" would come after "Zövq" and part this dish from Dolma and
    // Qutab.
    owner("Əriştə", 1, Record{{"category", "ana yemək"}});
    owner("Qutab", 1, Record{{"category", "Ana yemək"}});
    RsCostingScreen& s = opened();
    // "ana yemək" and "Ana yemək" are one category, and a name's case does not count; a
    // letter beyond the Latin alphabet comes after z (Ə after Q, Ş after Z).
    EXPECT_EQ(names(s), (Texts{"Dolma", "Qutab", "Əriştə", "Ayran", "kompot", "Çay", "Bozbaş", "Xəmir  · yarımfabrikat"}));
    // Products whose keys are equal keep the order they come in.
    const Records same = {Record{{"id", "b"}, {"name", "Plov"}, {"category", "X"}},
                          Record{{"id", "a"}, {"name", "PLOV"}, {"category", "x"}}};
    // The ids arrive as b, a, so a tie broken by id would turn them round; the sort has to be
    // stable.
    const Records kept = rc_listed(same, {}, "Hamısı", "");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]["id"], "b");
}

TEST_F(RcListTest, FiltersAndTheCountLine) {
    const std::string plov = owner("Plov", 2, Record{{"price", 6}});
    const std::string kola = add("Kola", "dish", Record{{"price", 1}});
    const std::string sous = owner("Sous", 1, Record::object(), "semi");
    const std::string xamir = add("Xəmir", "semi");
    RsCostingScreen& s = opened();
    struct Case {
        std::string filter;
        Texts ids;
    };
    // The "Reseptsiz" filter takes in semi-finished products, so it lists Kola and Xəmir, while
    // the count line speaks of dishes alone and stays at 1 under all four filters.
    for (const Case& c : std::vector<Case>{{"Yeməklər", {kola, plov}},
                                           {"Yarımfabrikat", {sous, xamir}},
                                           {"Reseptsiz", {kola, xamir}},
                                           {"Hamısı", {kola, plov, sous, xamir}}}) {
        click_filter(c.filter);
        // A click writes the choice to the window's memory, which the next screen starts from.
        EXPECT_EQ(rs_costing_memory(*window).filter, c.filter);
        EXPECT_EQ(s._rc_tree->items(), c.ids) << c.filter;
        // The second part counts dishes without a recipe over the whole store.
        EXPECT_EQ(info(s), std::to_string(c.ids.size()) + " məhsul  ·  1 yeməyin resepti yoxdur") << c.filter;
    }
    // Only a semi-finished product lacks a recipe: just the number.
    recipe(kola, flour, 0.5);
    // The fill looks up recipe owners afresh. Kola now has a recipe and only Xəmir lacks one, so
    // the count of dishes without a recipe is zero and the second part of the line is dropped.
    s._rc_fill();
    EXPECT_EQ(info(s), "4 məhsul");
    EXPECT_EQ(rc_count_line(0, 0), "0 məhsul");
}

TEST_F(RcListTest, TheFilterOutlivesTheScreenAndTheSearchDoesNot) {
    const std::string plov = owner("Plov", 2, Record{{"price", 6}});
    const std::string kola = add("Kola", "dish");
    {
        // The reference is confined to this block because the navigation below ends the screen it
        // points to.
        RsCostingScreen& s = opened();
        EXPECT_EQ(filter_shown(), "Hamısı");
        click_filter("Reseptsiz");
        search(s, "ko");
        EXPECT_EQ(s._rc_tree->items(), (Texts{kola}));
    }
    window->_navigate("products");
    // The loop has to settle before the check that no costing screen is live any more.
    app::loop::settle();
    EXPECT_EQ(RsCostingScreen::live(*window), nullptr);
    RsCostingScreen& again = opened();
    EXPECT_EQ(filter_shown(), "Reseptsiz");
    // With the search empty again, the filter alone narrows the list to Kola.
    EXPECT_EQ(again._rc_q->get(), "");
    EXPECT_EQ(again._rc_tree->items(), (Texts{kola}));
    // Another screen sets the filter before it opens the view.
    rs_costing_memory(*window).filter = "Yeməklər";
    // No click is needed: the filter is taken from the window's memory when the screen is built.
    RsCostingScreen& third = opened();
    EXPECT_EQ(filter_shown(), "Yeməklər");
    EXPECT_EQ(third._rc_tree->items(), (Texts{kola, plov}));
}

TEST_F(RcListTest, EveryKeyReleaseSearchesNamesAndCategories) {
    const std::string plov = owner("Şah plov", 2, Record{{"category", "Ana yemək"}});
    const std::string dovga = owner("Dovğa", 1, Record{{"category", "Şorbalar"}});
    const std::string sous = owner("Nar sousu", 1, Record{{"category", "Souslar"}}, "semi");
    RsCostingScreen& s = opened();
    struct Case {
        std::string typed;
        Texts ids;
    };
    // The typed text is trimmed and compared without case, and "sah" finds "Şah" because letters
    // are folded to plain ones. "yemək" finds the plov through its category alone. Each search
    // replaces the one before, so the empty text brings back all three, with the semi-finished
    // product last.
    for (const Case& c : std::vector<Case>{{"plov", {plov}},
                                           {"  PLOV ", {plov}},
                                           {"sah", {plov}},         // by the search key
                                           {"şorba", {dovga}},      // a part of the category
                                           {"sous", {sous}},        // name and category
                                           {"yemək", {plov}},
                                           {"tapılmaz", {}},
                                           {"", {plov, dovga, sous}}}) {
        search(s, c.typed);
        EXPECT_EQ(s._rc_tree->items(), c.ids) << "'" << c.typed << "'";
        // Every product here has a recipe, so the line is just the number, also for no match: "0
        // məhsul".
        EXPECT_EQ(info(s), std::to_string(c.ids.size()) + " məhsul") << c.typed;
    }
}

// The list learns which products own recipe lines with one question to the store per
// fill, however many products it lists.
TEST_F(RcListTest, AFillAsksTheRecipeTableOnce) {
    // Odd numbers own a recipe; of the even ones, multiples of 4 are dishes and the rest
    // semi-finished products. With that mix, a lookup per product would push the count far above
    // one.
    for (int i = 0; i < 40; ++i) {
        if (i % 2)
            owner("Yemək " + std::to_string(i), 1 + i * 0.1, Record{{"price", 10}});
        else
            add("Yemək " + std::to_string(i), i % 4 ? "semi" : "dish");
    }
    RsCostingScreen& s = opened();
    int asked = 0;
    // Tracing starts only after the screen is open, so the statements run while opening are not
    // counted. The callback gets the address of the counter as its context and counts statements
    // that name the recipe table.
    sqlite3_trace_v2(
        rs().conn().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* n, void*, void* sql) {
            if (std::string(static_cast<const char*>(sql)).find("rs_recipe_items") != std::string::npos)
                ++*static_cast<int*>(n);
            return 0;
        },
        &asked);
    search(s, "yemək");
    // Tracing is switched off before the test ends because the connection holds a pointer to the
    // local counter.
    sqlite3_trace_v2(rs().conn().handle(), 0, nullptr, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(s._rc_tree->items().size(), 40u);
}

TEST_F(RcListTest, ChangesUnsavedAreAskedAboutBeforeAnotherRecipeOpens) {
    const std::string plov = owner("Plov", 2);
    const std::string dolma = owner("Dolma", 1);
    const std::string kola = add("Kola", "dish");
    RsCostingScreen& s = opened();
    choose(s, plov);
    EXPECT_EQ(s._rc_sel, plov);
    // Choosing the open row again asks nothing and opens nothing.
    s._rc_mark_dirty();
    // The handler is called directly while the open row is still selected. It must notice that the
    // row is the open one, or it would ask about the changes or reload the recipe and lose them.
    s._rc_on_select();
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_TRUE(s._rc_dirty);

    // The queued answer is for the one question expected next; false refuses to drop the changes.
    dialogs().answers = {false};
    choose(s, dolma);
    ASSERT_EQ(dialogs().questions, (std::vector<std::string>{"Kalkulyasiya|Reseptdəki dəyişikliklər yadda saxlanmayıb — itsin?"}));
    EXPECT_EQ(s._rc_sel, plov);
    // After a "no", both selection and focus must return to the open recipe, or the list would
    // point at Dolma while the editor still holds Plov.
    EXPECT_EQ(s._rc_tree->selection(), (Texts{plov}));
    EXPECT_EQ(s._rc_tree->focus_item(), plov);
    EXPECT_EQ(mark(s), "● yadda saxlanmayıb");
    // A refill that keeps the open row asks nothing either.
    search(s, "o");
    click_filter("Yeməklər");
    EXPECT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(s._rc_tree->selection(), (Texts{plov}));

    // The open product filtered out: "no" leaves the chosen row chosen, the old recipe open.
    dialogs().answers = {false};
    // "ol" matches Dolma and Kola but not Plov, so after the refusal there is no row for the
    // selection to go back to.
    search(s, "ol");
    choose(s, dolma);
    EXPECT_EQ(s._rc_sel, plov);
    EXPECT_EQ(s._rc_tree->selection(), (Texts{dolma}));

    dialogs().answers = {true};
    search(s, "");
    choose(s, kola);
    // One question for each of the three choices: clearing the search, which brings Plov back into
    // the list, added none. The "yes" drops the changes, so the dirty flag and its mark go with
    // them.
    EXPECT_EQ(dialogs().questions.size(), 3u);
    EXPECT_EQ(s._rc_sel, kola);
    EXPECT_FALSE(s._rc_dirty);
    EXPECT_EQ(mark(s), "");
}

TEST_F(RcListTest, TheScreenStartsWithNoRecipeOpenAndThePlaceholder) {
    const std::string plov = owner("Plov", 2);
    RsCostingScreen& s = opened();
    choose(s, plov);
    s._rc_mark_dirty();
    // Opening the screen anew asks nothing, even with unsaved changes; it starts with no open
    // recipe and a clear dirty flag. Only a choice in the list leads to the question.
    RsCostingScreen& again = opened();
    EXPECT_FALSE(again._rc_sel.has_value());
    EXPECT_FALSE(again._rc_dirty);
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_TRUE(again._rc_tree->selection().empty());
    EXPECT_EQ(label_texts(*again._rc_panel),
              (Texts{"Yemək seçin", "Solda yeməyi və ya yarımfabrikatı seçin — reseptini yazın, maya özü hesablanacaq"}));
}

// The costs are brought up to date as the screen opens: a raw material's new cost shows in
// the list once the recalculation is written.
TEST_F(RcListTest, OpeningBringsTheStoredCostsUpToDate) {
    const std::string plov = owner("Plov", 2, Record{{"price", 10}});
    // The cost is written straight to the table, hence the reload after it. The recipe holds 2
    // units of flour, so at a flour cost of 2 the dish comes to 4.0, which is 40% of its price of
    // 10.
    rs().conn().run("UPDATE products SET cost = 2 WHERE id = ?", {flour});
    rs().reload_products();
    RsCostingScreen& s = opened();
    EXPECT_EQ(cells(s, plov), (Texts{"Plov", fmt_money(4.0), "40%"}));
    // Read from the table itself, to prove that the recalculated cost is stored and not merely
    // shown.
    EXPECT_NEAR(number_of(rs().conn().scalar("SELECT cost FROM products WHERE id = ?", {plov})), 4.0, 1e-9);
}

TEST_F(RcListTest, APictureOfTheScreenWithARecipeOpen) {
    const std::string rice = raw("Düyü", "kq", 2.4);
    const std::string butter = raw("Kərə yağı", "kq", 14);
    const std::string saffron = raw("Zəfəran", "q", 0.9);
    const std::string plov = add("Şah plov", "dish", Record{{"price", 12}, {"category", "Ana yemək"}, {"unit", "porsiya"}});
    // The cost is 0.18 × 2.4 + 0.03 × 14 + 0.2 × 0.9 = 1.032, about 9% of the price of 12. Butter
    // is the only line with a net of its own, and saffron has no stored unit, so it takes its
    // ingredient's.
    rs().rs_save_recipe(plov,
                        Record::array({Record{{"ingredient_id", rice}, {"qty_gross", 0.18}, {"unit", "q"}},
                                       Record{{"ingredient_id", butter}, {"qty_gross", 0.03}, {"qty_net", 0.025}, {"unit", "q"}},
                                       Record{{"ingredient_id", saffron}, {"qty_gross", 0.2}}}),
                        1);
    // The neighbours give the list other kinds of row: food cost past the red limit (2.1 / 5 =
    // 42%), a dish without a recipe, and a semi-finished product without a price.
    owner("Dolma", 2.1, Record{{"price", 5}, {"category", "Ana yemək"}});
    owner("Dovğa", 1.4, Record{{"price", 3}, {"category", "Şorbalar"}});
    add("Kola", "dish", Record{{"price", 1.5}, {"category", "İçki"}});
    owner("Xəmir", 0.8, Record{{"category", "Xəmir"}}, "semi");
    RsCostingScreen& s = opened();
    choose(s, plov);
    // Marked as changed so that the unsaved mark is in the picture as well.
    s._rc_mark_dirty();
    app::loop::wait(600);
    std::cout << app::loop::screenshot("rc_costing_screen") << "\n";
    // The look itself is left to the eye; the checks only make sure that the picture was taken
    // with the right recipe and its three lines open.
    EXPECT_EQ(s._rc_sel, plov);
    EXPECT_EQ(s._rc_lt->items(), (Texts{rice, butter, saffron}));
}

}  // namespace
}  // namespace varokan::restaurant
