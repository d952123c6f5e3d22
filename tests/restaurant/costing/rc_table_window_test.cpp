// The ingredient table on the real window: amounts typed cell to cell through the cell
// editor, rejected and dropped amounts, double clicks and typed keys that open an editor,
// clicks on the unit column, one row refreshed in place, and removing selected rows.
#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "restaurant/screens/costing/rc_add_ingredient.h"
#include "tests/restaurant/costing/rc_table_fixture.h"

namespace varokan::restaurant {
namespace {

TEST_F(RcTableTest, AmountsTypedCellToCellEndInTheAddEntry) {
    RsCostingScreen& sc = open_new_lines();
    EXPECT_EQ(tags(flour), (Texts{"red"}));
    EXPECT_EQ(row(flour), (Texts{"Un", "— yazın", "", "q  ⇄", "", "1.20 ₼ / kq", "—"}));
    table().select_only(flour);
    focus_table();
    type("1");  // a digit on the table opens the gross editor holding just that digit
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor_column(flour), "g");
    type("50");
    EXPECT_EQ(editor_text(), "150");
    keys({"Return"});
    EXPECT_DOUBLE_EQ(sc._rc_lines[0].gross, 0.15);
    EXPECT_EQ(row(flour), (Texts{"Un", "150", "150", "q  ⇄", "", "1.20 ₼ / kq", "0.18 ₼"}));
    EXPECT_EQ(tags(flour), Texts{});
    EXPECT_TRUE(sc._rc_dirty);
    // The gross cell of the next row, empty for a new line.
    EXPECT_EQ(editor_column(meat), "g");
    EXPECT_EQ(editor_text(), "");
    EXPECT_EQ(table().selection(), Texts{meat});
    type("0,2");
    keys({"Tab"});
    EXPECT_DOUBLE_EQ(sc._rc_lines[1].gross, 0.2);
    EXPECT_EQ(editor_column(eggs), "g");
    type("3");
    keys({"Down"});  // past the last row: into the add entry
    EXPECT_DOUBLE_EQ(sc._rc_lines[2].gross, 3);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(focus(), sc._rc_add->entry_path());
    EXPECT_EQ(table().selection(), Texts{eggs});
    // 0.18 + 2.40 + 0.75
    EXPECT_EQ(label_texts(*sc._rc_sum).at(0), "3.33 ₼");
}

TEST_F(RcTableTest, NetEditingTravelsTheNetColumnAndUpLeavesTheFirstRow) {
    RsCostingScreen& sc = open_stored();
    sc._rc_dclick(at(cell(meat, "n")));
    EXPECT_EQ(editor_column(meat), "n");
    EXPECT_EQ(editor_text(), "");  // net none
    type("0.08");
    keys({"Return"});
    ASSERT_TRUE(sc._rc_lines[1].net.has_value());
    EXPECT_DOUBLE_EQ(*sc._rc_lines[1].net, 0.08);
    EXPECT_EQ(row(meat)[4], "20%");
    EXPECT_EQ(editor_column(eggs), "n");  // net after net, never the gross
    keys({"Up"});                         // an empty net is the gross: accepted
    EXPECT_FALSE(sc._rc_lines[2].net.has_value());
    EXPECT_EQ(editor_column(meat), "n");
    EXPECT_EQ(editor_text(), "0.08");
    keys({"Up"});
    EXPECT_EQ(editor_column(flour), "n");
    keys({"Up"});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(focus(), sc._rc_add->entry_path());
    EXPECT_EQ(table().selection(), Texts{flour});
}

TEST_F(RcTableTest, RejectedAmountsKeepTheEditorOpenAndChangeNothing) {
    RsCostingScreen& sc = open_stored();
    for (const char* text : {"abc", "0", "-1", "1,000.5", "1e999", ""}) {
        sc._rc_edit(flour, "g");
        ASSERT_NE(editor(), nullptr) << text;
        EXPECT_EQ(editor_text(), "150");
        editor()->call("delete", {0, "end"});
        editor()->call("insert", {0, text});
        keys({"Return"});
        ASSERT_NE(editor(), nullptr) << text;
        EXPECT_EQ(editor()->call("cget", {"-highlightcolor"}), app::COLOR_RED) << text;
        EXPECT_DOUBLE_EQ(sc._rc_lines[0].gross, 0.15) << text;
        EXPECT_FALSE(sc._rc_dirty) << text;
        keys({"Escape"});
        EXPECT_EQ(editor(), nullptr) << text;
    }
    // A net above the gross, typed in q.
    sc._rc_edit(flour, "n");
    type("151");
    keys({"Return"});
    EXPECT_NE(editor(), nullptr);
    EXPECT_FALSE(sc._rc_lines[0].net.has_value());
    keys({"Escape"});
    EXPECT_FALSE(sc._rc_dirty);
    EXPECT_EQ(row(flour)[1], "150");
}

TEST_F(RcTableTest, LosingTheFocusStoresAGoodAmountAndDropsABadOne) {
    RsCostingScreen& sc = open_stored();
    sc._rc_edit(flour, "g");
    type("200");
    ASSERT_TRUE(app::loop::give_focus(sc._rc_add->entry_path()));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_DOUBLE_EQ(sc._rc_lines[0].gross, 0.2);
    EXPECT_EQ(row(flour)[1], "200");
    EXPECT_TRUE(sc._rc_dirty);

    sc._rc_edit(meat, "g");
    type("x");
    ASSERT_TRUE(app::loop::give_focus(sc._rc_add->entry_path()));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_DOUBLE_EQ(sc._rc_lines[1].gross, 0.1);
}

TEST_F(RcTableTest, DoubleClicksOpenTheGrossOrTheNetEditor) {
    RsCostingScreen& sc = open_stored();
    struct Case {
        const char* col;
        const char* editor;
    };
    for (const Case c : {Case{"name", "g"}, Case{"g", "g"}, Case{"n", "n"}, Case{"u", ""}, Case{"loss", "g"},
                         Case{"uc", "g"}, Case{"sum", "g"}}) {
        EXPECT_EQ(sc._rc_dclick(at(cell(meat, c.col))), ui::Flow::Break) << c.col;
        EXPECT_EQ(editor_column(meat), c.editor) << c.col;
        if (editor()) keys({"Escape"});
    }
    // On the heading no editor opens and the table's own handling goes on.
    EXPECT_EQ(sc._rc_dclick(at({cell(meat, "g").first, 5})), ui::Flow::Go);
    EXPECT_EQ(editor(), nullptr);
    // A real double click, through the table's binding.
    const auto [x, y] = cell(eggs, "sum");
    for (int i = 0; i < 2; ++i) {
        tk({"event", "generate", table().path(), "<ButtonPress-1>", "-x", x, "-y", y});
        tk({"event", "generate", table().path(), "<ButtonRelease-1>", "-x", x, "-y", y});
    }
    app::loop::settle();
    EXPECT_EQ(editor_column(eggs), "g");
    EXPECT_EQ(editor_text(), "1");
    EXPECT_FALSE(sc._rc_dirty);
}

TEST_F(RcTableTest, DoubleClicksFollowColumnsTheUserMoved) {
    RsCostingScreen& sc = open_stored();
    app::TableKit::_col_set_display(table(), {"name", "n", "g", "u", "loss", "uc", "sum"});
    app::loop::settle();
    sc._rc_dclick(at(cell(meat, "n")));
    EXPECT_EQ(editor_column(meat), "n");
    keys({"Escape"});
    release_at(cell(flour, "u").first, cell(flour, "u").second);
    EXPECT_EQ(sc._rc_lines[0].unit, "kq");
}

TEST_F(RcTableTest, KeysTypedOnTheTable) {
    RsCostingScreen& sc = open_stored();
    table().select_only(meat);
    for (const char* ch : {"7", ",", "."}) {
        EXPECT_EQ(sc._rc_key(typed(ch)), ui::Flow::Break) << ch;
        EXPECT_EQ(editor_column(meat), "g") << ch;
        EXPECT_EQ(editor_text(), ch);
        EXPECT_EQ(editor()->call("index", {"insert"}), "1");
        keys({"Escape"});
    }
    for (const char* ch : {"a", "", " ", "ə"}) {
        EXPECT_EQ(sc._rc_key(typed(ch)), ui::Flow::Go) << ch;
        EXPECT_EQ(editor(), nullptr) << ch;
    }
    table().call("focus", {""});
    EXPECT_EQ(sc._rc_key(typed("7")), ui::Flow::Go);
    EXPECT_EQ(editor(), nullptr);
    // Enter without a focus row opens nothing either.
    focus_table();
    keys({"Return"});
    EXPECT_EQ(editor(), nullptr);
    // Enter on the focus row opens its gross cell.
    table().select_only(eggs);
    focus_table();
    keys({"Return"});
    EXPECT_EQ(editor_column(eggs), "g");
    EXPECT_FALSE(sc._rc_dirty);
}

TEST_F(RcTableTest, ClicksOnTheUnitColumnToggleTheLine) {
    RsCostingScreen& sc = open_stored();
    const auto [x, y] = cell(flour, "u");
    release_at(x, y);
    EXPECT_EQ(sc._rc_lines[0].unit, "kq");
    EXPECT_DOUBLE_EQ(sc._rc_lines[0].gross, 150);  // the shown 150 now read in kq
    EXPECT_EQ(row(flour), (Texts{"Un", "150", "150", "kq  ⇄", "", "1.20 ₼ / kq", "180.00 ₼"}));
    EXPECT_EQ(tags(flour), (Texts{"amber"}));
    EXPECT_EQ(text_of(sc._rc_hint->cget("text")),
              "⚠ Un: 150 kq — çox görünür, q nəzərdə tutulubsa, Vahid sütununa klikləyin");
    EXPECT_EQ(sc.memory().last_unit.at("kq"), "kq");
    EXPECT_TRUE(sc._rc_dirty);
    release_at(x, y);
    EXPECT_EQ(sc._rc_lines[0].unit, "q");
    EXPECT_DOUBLE_EQ(sc._rc_lines[0].gross, 0.15);
    EXPECT_EQ(sc.memory().last_unit.at("kq"), "q");
}

TEST_F(RcTableTest, ClicksElsewhereChangeNoUnit) {
    RsCostingScreen& sc = open_stored();
    const int ux = cell(flour, "u").first;
    release_at(ux, 5);                            // the heading
    release_at(ux, cell(eggs, "u").second + 80);  // empty space below the rows
    release_at(cell(flour, "g").first, cell(flour, "g").second);
    release_at(ux, cell(eggs, "u").second);  // a piece unit has one unit only
    EXPECT_EQ(sc._rc_lines[0].unit, "q");
    EXPECT_EQ(sc._rc_lines[2].unit, "ədəd");
    EXPECT_FALSE(sc._rc_dirty);
    EXPECT_TRUE(sc.memory().last_unit.empty());
}

TEST_F(RcTableTest, OneRowRefreshedInPlaceKeepsSelectionFocusAndStripe) {
    RsCostingScreen& sc = open_stored();
    table().call("selection", {"set", Texts{flour, meat}});
    table().call("focus", {meat});
    EXPECT_EQ(tags(meat), (Texts{"odd"}));
    sc._rc_lines[1].gross = 0;
    sc._rc_update_row(sc._rc_lines[1]);
    EXPECT_EQ(tags(meat), (Texts{"red", "odd"}));
    EXPECT_EQ(row(meat)[1], "— yazın");
    EXPECT_EQ(table().selection(), (Texts{flour, meat}));
    EXPECT_EQ(table().focus_item(), meat);
    // A line without a row only refreshes the summary.
    RcLine ghost = fresh("nope", "Yox", "kq", "kq", 1);
    sc._rc_update_row(ghost);
    EXPECT_EQ(table().items(), (Texts{flour, meat, eggs}));
}

TEST_F(RcTableTest, DeleteRemovesEverySelectedRow) {
    RsCostingScreen& sc = open_stored();
    focus_table();
    keys({"Delete"});  // nothing selected
    EXPECT_EQ(sc._rc_lines.size(), 3u);
    EXPECT_FALSE(sc._rc_dirty);
    table().call("selection", {"set", Texts{flour, eggs}});
    focus_table();
    keys({"Delete"});
    ASSERT_EQ(sc._rc_lines.size(), 1u);
    EXPECT_EQ(sc._rc_lines[0].ingredient_id, meat);
    EXPECT_EQ(table().items(), Texts{meat});
    EXPECT_EQ(tags(meat), Texts{});  // first row now: no stripe
    EXPECT_TRUE(sc._rc_dirty);
    EXPECT_EQ(label_texts(*sc._rc_sum).at(0), "1.20 ₼");
}

TEST_F(RcTableTest, AnEditorOutlivingItsRecipeStoresNothing) {
    RsCostingScreen& sc = open_stored();
    const std::string other = add("Plov", "dish", Record{{"price", 8}});
    rs().rs_save_recipe(other, Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.3}, {"unit", "kq"}}}), 1);
    sc._rc_edit(flour, "g");
    type("999");
    sc._rc_open(other);  // the panel is rebuilt under the open editor
    app::loop::settle();
    ASSERT_EQ(sc._rc_lines.size(), 1u);
    EXPECT_DOUBLE_EQ(sc._rc_lines[0].gross, 0.3);
    EXPECT_FALSE(sc._rc_dirty);
}

TEST_F(RcTableTest, ALineAddedByNameIsTypedInItsRememberedUnit) {
    RsCostingScreen& sc = open_stored();
    sc._rc_toggle_unit(flour);  // q → kq, which new kq lines now start in
    sc._rc_toggle_unit(flour);  // and back: q is remembered for kq
    sc._rc_lines.erase(sc._rc_lines.begin() + 1);
    sc._rc_redraw();
    ASSERT_TRUE(sc._rc_add_line(rc_find_product(*window, meat)));
    for (int i = 0; i < 100 && !editor(); ++i) app::loop::wait(10);
    EXPECT_EQ(editor_column(meat), "g");
    EXPECT_EQ(sc._rc_lines.back().unit, "q");
    type("120");
    keys({"Return"});
    EXPECT_DOUBLE_EQ(sc._rc_lines.back().gross, 0.12);
    EXPECT_EQ(row(meat), (Texts{"Ət", "120", "120", "q  ⇄", "", "12.00 ₼ / kq", "1.44 ₼"}));
    EXPECT_EQ(focus(), sc._rc_add->entry_path());  // the last row: ready for the next name
}

// An empty recipe hands the keyboard to its add field a moment after it opens; lines added
// and typed into before that moment keep it: their cell editor stays open under the keys.
TEST_F(RcTableTest, AnAmountTypedBeforeTheAddFieldTakesTheKeyboardKeepsItsEditor) {
    RsCostingScreen& sc = open();
    sc._rc_open(qutab);  // no lines yet: the add field's timer runs
    sc._rc_lines = {fresh(flour, "Un", "kq", "q", 1.2)};
    sc._rc_redraw();
    table().select_only(flour);
    focus_table();
    type("5");
    app::loop::wait(3 * RsCostingScreen::ADD_FOCUS_MS);
    ASSERT_NE(editor(), nullptr) << "the editor was closed under the keys";
    EXPECT_EQ(focus(), editor()->path());
    type("0");
    keys({"Return"});
    EXPECT_DOUBLE_EQ(sc._rc_lines[0].gross, 0.05);
}

TEST_F(RcTableTest, Screenshot) {
    RsCostingScreen& sc = open_new_lines();
    sc._rc_lines.push_back(fresh(milk, "Süd", "l", "ml", 2));
    sc._rc_redraw();
    table().select_only(flour);
    focus_table();
    type("0,5");  // 0.5 q of flour: looks typed in the wrong unit
    keys({"Return"});
    type("120");  // 120 kq of meat, until its unit is toggled to q below
    keys({"Return"});
    type("2");
    keys({"Return"});
    type("50");
    keys({"Return"});
    EXPECT_EQ(tags(meat), (Texts{"amber", "odd"}));
    release_at(cell(meat, "u").first, cell(meat, "u").second);  // kq → q: 120 q
    EXPECT_EQ(tags(meat), (Texts{"odd"}));
    EXPECT_EQ(tags(flour), (Texts{"amber"}));
    EXPECT_EQ(text_of(sc._rc_hint->cget("text")),
              "⚠ Un: 0.5 q — kq nəzərdə tutulubsa, Vahid sütununa klikləyin");
    // 0.0006 + 1.44 + 0.50 + 0.10 against a price of 6.00
    EXPECT_EQ(label_texts(*sc._rc_sum),
              (Texts{"2.04 ₼", "maya — 1 porsiya", "34%", "food cost", "3.96 ₼", "qazanc", "6.80 ₼",
                     "tövsiyə qiymət (30%)"}));
    table().select_only(eggs);
    app::loop::wait(200);
    const std::string png = app::loop::screenshot("rc_table_editing");
    std::cout << "screenshot: " << png << "\n";
}

}  // namespace
}  // namespace varokan::restaurant
