// The in-place cell editor on a real table: Enter, arrows, Tab and Esc, rejected values,
// focus loss, a second editor, and barcode scans handed to the screen.
#include "tests/app/table_fixture.h"
#include "tests/app/event_loop.h"

namespace varokan::app::kit_testing {
namespace {

// Synthetic key presses drive the cell editor over a table of 60 goods, and the tests compare what
// its callbacks received with where the focus ended. open() starts an editor whose callbacks
// append to commits, moves and navs; type() and key() then act on the field that is live at that
// moment. The field's path is looked up for each key because a finished edit destroys the field.
// Scanner adds a scan handler and moves the host's clock by hand, so typing speed is exact and
// does not depend on the machine.
class Editor : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        t = table();
        TableKit::_tree_fill(*t, goods(60));
        settle();
    }
    // Opens the editor on (iid, col) recording what the callbacks get.
    void open(const std::string& iid, const std::string& col = "say", bool nav = false,
              bool accept = true) {
        // Index 3 is the "say" column of goods_columns, so the starting text is that column's
        // value whichever column is opened.
        kit->_tree_edit_cell(
            *t, iid, col, t->values(iid)[3],
            [this, accept](const std::string& text) {
                commits.push_back(text);
                // The text "x" stands for a value the screen rejects, even when accept is true.
                return accept && text != "x";
            },
            [this](const std::string& id, int step) { moves.emplace_back(id, step); },
            nav ? TableKit::CellNav([this](const std::string& id, int r, int c) {
                // Row and column steps are packed into one number: Left is -1, Right 1, Up -10 and
                // Down 10.
                navs.emplace_back(id, r * 10 + c);
            })
                : TableKit::CellNav());
        settle();
    }
    ui::Widget* field() { return t->live_editor(); }
    std::string fpath() { return field() ? field()->path() : ""; }
    void type(const std::string& text) {
        // Sends one key per byte, so it suits plain ASCII text only.
        for (char c : text) key(fpath(), std::string(1, c));
    }
    std::string focus() { return tk({"focus"}); }

    ListTable* t = nullptr;
    Texts commits;
    std::vector<std::pair<std::string, int>> moves, navs;
};

TEST_F(Editor, OpensOverTheCellWithTheTextSelected) {
    open("p3");
    ASSERT_NE(field(), nullptr);
    // The box is x, y, width and height, so entries 0 and 2 are compared with the field's place.
    const Texts box = list({t->path(), "bbox", "p3", "say"});
    EXPECT_EQ(tk({"winfo", "x", fpath()}), box[0]);
    EXPECT_EQ(tk({"winfo", "width", fpath()}), box[2]);
    // Row p3 holds 3 * 7 % 40 = 21.
    EXPECT_EQ(field()->call("get"), "21");
    EXPECT_EQ(field()->call("selection", {"present"}), "1");
    EXPECT_EQ(focus(), fpath());
    EXPECT_EQ(field()->call("cget", {"-highlightcolor"}), COLOR_EMERALD);
    EXPECT_EQ(field()->call("cget", {"-justify"}), "right");
}

TEST_F(Editor, RowOutOfViewIsScrolledInFirst) {
    open("p55");
    ASSERT_NE(field(), nullptr);
    // A row outside the view has no box, so box[1] exists only because opening the editor scrolled
    // p55 in.
    const Texts box = list({t->path(), "bbox", "p55", "say"});
    EXPECT_EQ(tk({"winfo", "y", fpath()}), box[1]);
}

TEST_F(Editor, HiddenColumnOpensNothing) {
    // Leaves "say" out of the shown columns, so the cell asked for has no place on the screen.
    TableKit::_col_set_display(*t, {"n", "ad"});
    settle();
    open("p1", "say");
    EXPECT_EQ(field(), nullptr);
}

TEST_F(Editor, EnterTabAndArrowsWithoutNavigation) {
    struct Case {
        const char* keysym;
        int step;
    };
    for (const Case c : {Case{"Return", 1}, Case{"KP_Enter", 1}, Case{"Tab", 1}, Case{"Down", 1},
                         Case{"Up", -1}}) {
        moves.clear();
        commits.clear();
        // The key of the previous round closed the field, so each round needs a new editor.
        open("p2");
        type("7");
        key(fpath(), c.keysym);
        // p2 starts with 14 selected, and typing replaces it: the result is "7", not "147".
        EXPECT_EQ(commits, Texts{"7"}) << c.keysym;
        EXPECT_EQ(moves, (std::vector<std::pair<std::string, int>>{{"p2", c.step}})) << c.keysym;
        EXPECT_EQ(field(), nullptr) << c.keysym;
    }
    // Left and right only move the cursor.
    open("p2");
    type("12");
    key(fpath(), "Left");
    // After "12" the cursor stands at 2, and one Left takes it to 1 with the field still open.
    EXPECT_EQ(field()->call("index", {"insert"}), "1");
    EXPECT_EQ(commits, Texts{"7"});  // nothing more was committed
}

TEST_F(Editor, EnterWithoutMoveGivesTheFocusBackToTheTable) {
    // No step callback is passed, so there is no next cell to go to and the focus has to return to
    // the table.
    kit->_tree_edit_cell(*t, "p1", "say", "5", [](const std::string&) { return true; });
    settle();
    key(fpath(), "Return");
    EXPECT_EQ(field(), nullptr);
    EXPECT_EQ(focus(), t->path());
}

TEST_F(Editor, ArrowsMoveBetweenCellsWithNavigation) {
    open("p4", "say", true);
    key(fpath(), "Left");  // whole text selected: leaves at once
    EXPECT_EQ(navs, (std::vector<std::pair<std::string, int>>{{"p4", -1}}));
    navs.clear();

    open("p4", "say", true);
    // Typing replaces the selection and puts the cursor at 2. Two Lefts bring it to 0, and only a
    // Left pressed there leaves the cell.
    type("12");
    key(fpath(), "Left");
    key(fpath(), "Left");
    EXPECT_TRUE(navs.empty());
    EXPECT_EQ(field()->call("index", {"insert"}), "0");
    key(fpath(), "Left");
    EXPECT_EQ(navs, (std::vector<std::pair<std::string, int>>{{"p4", -1}}));
    navs.clear();

    open("p4", "say", true);
    type("12");
    key(fpath(), "Right");  // the cursor stands at the end already
    EXPECT_EQ(navs, (std::vector<std::pair<std::string, int>>{{"p4", 1}}));
    navs.clear();

    open("p4", "say", true);
    field()->call("delete", {0, "end"});
    key(fpath(), "Right");  // an empty field leaves at once
    key(fpath(), "Down");
    open("p4", "say", true);
    key(fpath(), "Up");
    // Right gives 1 and Up gives -10. A Down that had navigated would have added 10 between them.
    EXPECT_EQ(navs, (std::vector<std::pair<std::string, int>>{{"p4", 1}, {"p4", -10}}));
    // With cell navigation given, the plain step callback is not used.
    EXPECT_TRUE(moves.empty());
}

TEST_F(Editor, EscapeCancelsWithoutStoring) {
    open("p2");
    type("99");
    key(fpath(), "Escape");
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(field(), nullptr);
    EXPECT_EQ(focus(), t->path());
}

TEST_F(Editor, RejectedValueTurnsRedAndFocusLossCommitsOnceMore) {
    open("p2");
    type("x");
    key(fpath(), "Return");
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(commits, Texts{"x"});
    // A rejected value rings once per attempt and keeps the field open for correction.
    EXPECT_EQ(host.bells, 1);
    EXPECT_EQ(field()->call("cget", {"-highlightcolor"}), COLOR_RED);
    EXPECT_EQ(field()->call("cget", {"-highlightbackground"}), COLOR_RED);
    key(fpath(), "Return");
    EXPECT_EQ(host.bells, 2);

    // A click elsewhere: on_commit once more with the same text, the field closes anyway.
    auto* other = page->make<ui::TkWidget>("entry");
    other->pack();
    settle();
    loop::give_focus(other->path());
    settle();
    // Two Enters and one loss of focus make three commits, each with the rejected text.
    EXPECT_EQ(commits, (Texts{"x", "x", "x"}));
    EXPECT_EQ(field(), nullptr);
    EXPECT_TRUE(moves.empty());
    // The focus stays where the user went; closing the field must not pull it back to the table.
    EXPECT_EQ(focus(), other->path());
}

TEST_F(Editor, RejectedThenEscapeStoresNothing) {
    open("p2");
    type("x");
    key(fpath(), "Return");
    key(fpath(), "Escape");
    // Closing by Escape also takes the focus from the field, and that must not count as another
    // commit.
    EXPECT_EQ(commits, Texts{"x"});
    EXPECT_EQ(field(), nullptr);
}

TEST_F(Editor, SecondEditorReplacesTheFirstWithoutStoringIt) {
    open("p1");
    // Kept now, since fpath() will name the second field once it opens.
    const std::string first = fpath();
    type("55");
    open("p2");
    EXPECT_EQ(tk({"winfo", "exists", first}), "0");
    // Replacing an editor takes the focus from the first field without the commit that a click
    // elsewhere causes.
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(focus(), fpath());
}

TEST_F(Editor, CommitThatRebuildsTheTableDoesNotTouchTheOldField) {
    kit->_tree_edit_cell(
        *t, "p1", "say", "5",
        [this](const std::string&) {
            TableKit::_tree_fill(*t, goods(10));
            // Destroys the table and the field while the field's own key press is still being
            // handled. Clearing t keeps the test from using the dead table.
            t->parent()->destroy();  // the screen was rebuilt
            t = nullptr;
            return true;
        },
        [this](const std::string& id, int step) { moves.emplace_back(id, step); });
    settle();
    key(tk({"focus"}), "Return");
    // The step callback still runs after an accepted commit, because the rebuilt screen needs it
    // to open the next cell.
    EXPECT_EQ(moves, (std::vector<std::pair<std::string, int>>{{"p1", 1}}));
}

class Scanner : public Editor {
  protected:
    void SetUp() override {
        Editor::SetUp();
        t->_vr_scan = [this](const std::string& code) { scans.push_back(code); };
    }
    // Types `text` with `gap` seconds between the characters, then Enter after `last`.
    void scan_keys(const std::string& text, double gap, double last) {
        for (char c : text) {
            // The clock moves before the key, so each character, the first included, arrives a
            // full gap after whatever came before.
            host.now += gap;
            key(fpath(), std::string(1, c));
        }
        host.now += last;
        key(fpath(), "Return");
    }
    Texts scans;
};

TEST_F(Scanner, FastRunEndedByEnterGoesToTheScanHandler) {
    open("p1");
    scan_keys("47600012", 0.02, 0.03);
    EXPECT_EQ(scans, Texts{"47600012"});
    // A scanned code must not also be stored as the cell's value.
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(field(), nullptr);
    EXPECT_EQ(focus(), t->path());
}

TEST_F(Scanner, ShortSlowOrLateRunsAreOrdinaryValues) {
    struct Case {
        const char* text;
        double gap, last;
    };
    // Each case misses one condition: "4760" has only four characters, "12" is short and slow, the
    // third gets its Enter 0.2 seconds late, and the fourth has gaps of 0.06.
    for (const Case c : {Case{"4760", 0.02, 0.03}, Case{"12", 0.4, 0.3}, Case{"47600", 0.02, 0.2},
                         Case{"47600", 0.06, 0.03}}) {
        commits.clear();
        open("p1");
        scan_keys(c.text, c.gap, c.last);
        EXPECT_EQ(commits, Texts{c.text}) << c.text;
    }
    EXPECT_TRUE(scans.empty());
    // Exactly five fast characters are a scan; a value typed slowly before is not part of it.
    open("p1");
    scan_keys("9", 1.0, 0.5);
    open("p1");
    field()->call("delete", {0, "end"});
    key(fpath(), "7");
    // The pause cuts the 7 off from the fast run, so the scan is 12345 and not 712345.
    host.now += 1;
    scan_keys("12345", 0.01, 0.01);
    EXPECT_EQ(scans, Texts{"12345"});
}

TEST_F(Editor, Screenshot) {
    t->select_only("p3");
    open("p3");
    type("125");
    const std::string path = shot("table_cell_editor");
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace varokan::app::kit_testing
