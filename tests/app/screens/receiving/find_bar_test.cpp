// The find bar over the receipt table under a real window: Ctrl+F opens it, typing ranks
// the lines and highlights them, Enter, Down and Up step round the matches with the
// counter, codes are found in any letter case, the filter hides the other lines (also
// through a refill of the table) and closing puts the table back as it was.
#include "tests/app/screens/receiving/table_tools_fixture.h"

namespace varokan::app::receiving_test {
namespace {

class RecvFindBar : public TableToolsTest {
  protected:
    // 'Limonad-Tarxun 0.5', 'Tarxun limonadı', 'Şirin tarxun' and a cola, in this order.
    void open_drinks() {
        keys = open_with({product("Limonad-Tarxun 0.5", "4760002000017", 0.6, 1),
                          product("Tarxun limonadı", "4760002000024", 0.7, 1.1),
                          product("Şirin tarxun", "4760002000031", 0.8, 1.2),
                          product("Kola 1L", "4760002000048", 0.9, 1.5)});
        press_key(tree().path(), "f", "4");
        ASSERT_TRUE(bar().is_open());
    }
    Texts keys;
};

TEST_F(RecvFindBar, CtrlFOpensItAndTheKeysStepRoundTheMatchesBestFirst) {
    open_drinks();
    EXPECT_EQ(focus_asked(), bar().entry()->entry_path());
    type_in_bar("tarxun");
    EXPECT_EQ(focus_row(), keys[1]);
    EXPECT_EQ(counter(), "1 / 3");
    for (int i : {0, 1, 2}) EXPECT_TRUE(has_tag(keys[i], "hit")) << i;
    EXPECT_FALSE(has_tag(keys[3], "hit"));
    EXPECT_EQ(tree().call("tag", {"configure", "hit", "-background"}), "#fff1b8");  // the light look
    loop::wait(300);
    loop::screenshot("receipt_find_bar", window->path());
    const std::string entry = bar().entry()->entry_path();
    struct Step {
        std::string key;
        int row;
        std::string count;
    };
    const std::vector<Step> steps = {{"Down", 0, "2 / 3"}, {"Return", 2, "3 / 3"}, {"Down", 1, "1 / 3"},
                                     {"Up", 2, "3 / 3"},   {"KP_Enter", 1, "1 / 3"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        press_key(entry, s.key);
        EXPECT_EQ(focus_row(), keys[s.row]);
        EXPECT_EQ(counter(), s.count);
        // The cell cursor goes along in its column; the keyboard stays in the bar.
        EXPECT_EQ(screen().table().cursor().key, keys[s.row]);
        EXPECT_EQ(screen().table().cursor().col, "q");
        EXPECT_EQ(focus_asked(), entry);
    }
    // The buttons step too; a line that is no match sends both to the best match.
    bar().down()->invoke();
    EXPECT_EQ(focus_row(), keys[0]);
    screen().table()._recv_cur_set(keys[3], "c", false);
    bar().up()->invoke();
    EXPECT_EQ(screen().table().cursor().col, "c");
    EXPECT_EQ(focus_row(), keys[1]);
    // Any other key let go searches again from the best match.
    bar().down()->invoke();
    press_key(entry, "Left");
    EXPECT_EQ(focus_row(), keys[1]);
}

TEST_F(RecvFindBar, CodesAreFoundInAnyLetterCaseAndNothingFoundLeavesTheCursor) {
    const Texts k = open_with({coded("Vitamin C", "AB-77X", "qr9zz"), coded("Aspirin", "4760003000016")});
    tree().select_only(k[1]);
    press_key(tree().path(), "F", "4");
    ASSERT_TRUE(bar().is_open());
    struct Case {
        std::string text;
        std::string count;
        std::string row;
    };
    const std::vector<Case> cases = {{"ab-77x", "1 / 1", k[0]}, {"QR9ZZ", "1 / 1", k[0]},
                                     {"0003", "1 / 1", k[1]},  {"yoxdur", "tapılmadı", k[1]},
                                     {"   ", "", k[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        type_in_bar(c.text);
        EXPECT_EQ(counter(), c.count);
        EXPECT_EQ(focus_row(), c.row);
        EXPECT_EQ(has_tag(k[0], "hit"), c.row == k[0] && c.count == "1 / 1");
    }
    EXPECT_EQ(bar().counter()->cget("text_color"), window->look()._muted());
    type_in_bar("yoxdur");
    EXPECT_EQ(bar().counter()->cget("text_color"), COLOR_RED);
}

TEST_F(RecvFindBar, TheFilterShowsOnlyMatchesEvenThroughARefillAndClosingPutsEverythingBack) {
    open_drinks();
    type_in_bar("tarxun");
    bar().only_box()->toggle();
    EXPECT_EQ(tree().items(), (Texts{keys[0], keys[1], keys[2]}));
    // Hidden lines are still found and counted.
    type_in_bar("kola");
    EXPECT_EQ(tree().items(), (Texts{keys[3]}));
    EXPECT_EQ(counter(), "1 / 1");
    // No match: every line is shown again.
    type_in_bar("yoxdur");
    EXPECT_EQ(tree().items(), keys);
    type_in_bar("tarxun");
    // A product added while lines are hidden refills the table without failing.
    screen()._recv_add_product(sugar);
    loop::settle();
    EXPECT_EQ(tree().items().size(), 5u);
    type_in_bar("tarxun");
    EXPECT_EQ(tree().items(), (Texts{keys[0], keys[1], keys[2]}));
    // Unticking brings every line back in its place, the matches highlighted again.
    bar().only_box()->toggle();
    EXPECT_EQ(tree().items().size(), 5u);
    EXPECT_EQ(tree().items()[3], keys[3]);
    EXPECT_TRUE(has_tag(keys[2], "hit"));
    EXPECT_EQ(focus_row(), keys[1]);
    // Closing with the filter on: the table in its order, nothing highlighted, the
    // keyboard back in the table, the cursor on the last match chosen.
    bar().only_box()->toggle();
    press_key(bar().entry()->entry_path(), "Down");
    press_key(bar().entry()->entry_path(), "Escape");
    EXPECT_FALSE(bar().is_open());
    EXPECT_EQ(tree().items().size(), 5u);
    for (const std::string& k : tree().items()) EXPECT_FALSE(has_tag(k, "hit")) << k;
    EXPECT_EQ(focus_row(), keys[0]);
    EXPECT_EQ(focus_asked(), tree().path());
}

TEST_F(RecvFindBar, OpeningAgainAddsTheTextToTheOpenBar) {
    open_drinks();
    type_in_bar("tar");
    screen()._recv_find_open("xun");
    EXPECT_EQ(bar().entry()->get(), "tarxun");
    EXPECT_EQ(counter(), "1 / 3");
    bar().close_button()->invoke();
    EXPECT_FALSE(bar().is_open());
    // A new bar starts empty, without highlighting.
    screen()._recv_find_open("kola");
    EXPECT_EQ(bar().entry()->get(), "kola");
    EXPECT_EQ(focus_row(), keys[3]);
    EXPECT_FALSE(bar().state().only);
    // The toolbar's button focuses the open bar's entry and searches again.
    tree().select_only(keys[0]);
    press("🔎  Axtar (Ctrl+F)");
    EXPECT_EQ(bar().entry()->get(), "kola");
    EXPECT_EQ(focus_row(), keys[3]);
    // The form built anew takes the bar with it, filter and all: a refill and the next
    // opening work on the new table.
    bar().only_box()->toggle();
    screen().show_receiving();
    loop::settle();
    EXPECT_FALSE(bar().is_open());
    screen()._recv_add_product(sugar);
    EXPECT_EQ(tree().items().size(), 5u);
    screen()._recv_find_open("şirin");
    ASSERT_TRUE(bar().is_open());
    EXPECT_EQ(focus_row(), keys[2]);
}

}  // namespace
}  // namespace varokan::app::receiving_test
