/*
 * Drives the option menu, combo box and segmented button with mouse and key events and reads the
 * result back from Tk as item texts, colours, pixels, grabs and focus. The fixture's builders pack
 * a widget and give it a command that appends to one shared list, which lets a test tell a choice
 * by the user from a value set in code. Events and layout changes must be settled before anything
 * is read back. Open lists are windows of their own that hold the grab, so many tests also check
 * who has it after closing. The last test saves pictures of the widgets in both appearance modes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <cstdlib>
#include <filesystem>

#include "platform/screen_capture.h"
#include "tests/ui/ui_fixture.h"
#include "ui/combo_box.h"
#include "ui/frame.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/variable.h"
#include "tests/app/event_loop.h"
#include "tests/ui/screenshot_folder.h"

namespace varokan::ui::testing {

namespace {
// Values that would run code if they were ever pasted into a Tcl script.
const std::vector<std::string> PAYMENTS = {"Nağd", "Kart [POS] $x", "Köçürmə {1} \\n ₼"};

Record list_of(const std::vector<std::string>& values) {
    // Starting from an explicit array makes the result a list even when there are no values.
    Record r = Record::array();
    for (const auto& v : values) r.push_back(v);
    return r;
}
}  // namespace

// The builders take their options by value and fill in only the keys a test left out. The returned
// pointers are not the test's to delete: the widgets are made as children of root. GoogleTest
// builds a new fixture for each test, so the record of choices starts empty.
class ChoiceWidgets : public UiTest {
  protected:
    OptionMenu* option_menu(Record options = Record::object()) {
        if (!options.contains("values")) options["values"] = list_of(PAYMENTS);
        if (!options.contains("width")) options["width"] = 260;  // room for every value
        auto* m =
            root->make<OptionMenu>(options, [this](const std::string& v) { chosen.push_back(v); });
        m->pack(Record{{"padx", 20}, {"pady", 20}});
        // Settling here gives the widget its final size and place, which the clicks and pixel
        // reads of the tests rely on.
        settle();
        return m;
    }
    ComboBox* combo_box(Record options = Record::object()) {
        if (!options.contains("values")) options["values"] = list_of(PAYMENTS);
        auto* c =
            root->make<ComboBox>(options, [this](const std::string& v) { chosen.push_back(v); });
        c->pack(Record{{"padx", 20}, {"pady", 20}});
        settle();
        return c;
    }
    SegmentedButton* segmented(Record options = Record::object()) {
        if (!options.contains("values")) options["values"] = Record::array({"Gün", "Həftə", "Ay"});
        auto* s = root->make<SegmentedButton>(
            options, [this](const std::string& v) { chosen.push_back(v); });
        // Filling sideways makes the row's width come from the window instead of its texts, which
        // the width checks below depend on.
        s->pack(Record{{"padx", 20}, {"pady", 20}, {"fill", "x"}});
        settle();
        return s;
    }

    // Presses and releases the mouse over row `row` of an open list, scrolled or not.
    void click_row(DropdownMenu& d, int row) {
        // canvasy 0 is the content position now at the top edge of the view, 0 when the list is
        // not scrolled. With rows of 30 px and a top of 800, row 35 is clicked at 35 * 30 + 15 -
        // 800 = 265. The row must be in view, or the click lands outside the list.
        const int top = std::atoi(tk({d.list_path(), "canvasy", 0}).c_str());
        click(d.list_path(), 20, row * d.row_height() + d.row_height() / 2 - top);
    }
    // The path is a copy: the key may end the widget that held it.
    void key(const std::string path, const std::string& keysym) {
        // Tk delivers key events to the window that has the focus, so the focus must be set before
        // the event is generated.
        app::loop::give_focus(path);
        tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        settle();
    }
    std::string item_fill(const std::string& canvas, const std::string& item) {
        return tk({canvas, "itemcget", item, "-fill"});
    }
    std::string item_text(const std::string& canvas, const std::string& item) {
        return tk({canvas, "itemcget", item, "-text"});
    }
    // The whole screen: the lists are windows of their own, outside the main window.
    void screen_shot(const std::string& name) {
        const std::filesystem::path out = varokan::testing::screenshot_folder();
        // Pending drawing has to be finished first, or the picture could show the state before the
        // last change.
        settle();
        platform::capture_png(0, (out / (name + ".png")).string());
    }

    // The values the commands were run with, in order. An empty list proves that no command ran,
    // and a single entry that it ran once.
    std::vector<std::string> chosen;
};

// ---- option menu ----

TEST_F(ChoiceWidgets, ChoosingFromTheListSetsTheVariableAndRunsTheCommandOnce) {
    Variable var("Nağd");
    auto* m = option_menu(Record{{"variable", var.name()}});
    EXPECT_EQ(item_text(m->path(), m->text_item()), "Nağd");
    click(m->path(), 10, 10);
    ASSERT_TRUE(m->is_open());
    DropdownMenu& d = m->dropdown();
    // While the list is open its own window holds the grab; closing must give it up, as checked
    // further down.
    EXPECT_EQ(tk({"grab", "current"}), d.path());
    EXPECT_EQ(d.highlighted(), 0);  // the current choice is marked
    // The list opens right under the face.
    EXPECT_NEAR(std::atoi(tk({"winfo", "rooty", d.path()}).c_str()), m->root_y() + m->height(), 4);
    EXPECT_EQ(std::atoi(tk({"winfo", "rootx", d.path()}).c_str()), m->root_x());
    // Row 2 holds braces, a backslash and a non-ASCII sign, so the comparisons below also show
    // that the value passes through Tcl unchanged.
    click_row(d, 2);
    EXPECT_FALSE(m->is_open());
    EXPECT_EQ(var.get(), PAYMENTS[2]);
    EXPECT_EQ(m->get(), PAYMENTS[2]);
    EXPECT_EQ(chosen, std::vector<std::string>{PAYMENTS[2]});
    EXPECT_EQ(item_text(m->path(), m->text_item()), PAYMENTS[2]);
    EXPECT_EQ(tk({"grab", "current"}), "");
    // ismapped needs an existing window, so this also shows that closing hides the list's window
    // without ending it.
    EXPECT_EQ(tk({"winfo", "ismapped", d.path()}), "0");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(ChoiceWidgets, SetAndVariableWritesShowTheValueWithoutRunningTheCommand) {
    Variable var;
    auto* m = option_menu(Record{{"variable", var.name()}});
    m->set(PAYMENTS[1]);
    EXPECT_EQ(var.get(), PAYMENTS[1]);
    EXPECT_EQ(item_text(m->path(), m->text_item()), PAYMENTS[1]);
    var.set("Nisyə");  // not among the values: still shown
    EXPECT_EQ(m->get(), "Nisyə");
    EXPECT_EQ(item_text(m->path(), m->text_item()), "Nisyə");
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ChoiceWidgets, ANewVariableStartsAtTheFirstValueAndAnExistingOneKeepsItsValue) {
    auto* plain = option_menu();
    EXPECT_EQ(plain->get(), PAYMENTS[0]);
    // The menu is given the name of a Tcl variable that does not exist yet, so it has to create it
    // with the first value. The variable made below exists already, and its value wins over the
    // first one.
    auto* fresh = option_menu(Record{{"variable", "::vr_test_fresh_choice"}});
    EXPECT_EQ(tk({"set", "::vr_test_fresh_choice"}), PAYMENTS[0]);
    EXPECT_EQ(fresh->get(), PAYMENTS[0]);
    Variable held(PAYMENTS[2]);
    auto* kept = option_menu(Record{{"variable", held.name()}});
    EXPECT_EQ(kept->get(), PAYMENTS[2]);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ChoiceWidgets, NewValuesKeepTheChoiceAndTheListShowsThem) {
    auto* m = option_menu();
    m->set(PAYMENTS[1]);
    // Replacing the values does not touch the choice, even though the old choice is missing from
    // the new list. The list has to be filled from the new values when it opens, since row 1 is
    // then "Hədiyyə kartı".
    m->configure(Record{{"values", Record::array({"Bonus", "Hədiyyə kartı"})}});
    EXPECT_EQ(m->get(), PAYMENTS[1]);
    EXPECT_EQ(item_text(m->path(), m->text_item()), PAYMENTS[1]);
    m->open();
    ASSERT_TRUE(m->is_open());
    EXPECT_EQ(m->dropdown().values(), (std::vector<std::string>{"Bonus", "Hədiyyə kartı"}));
    EXPECT_EQ(m->dropdown().highlighted(), -1);  // the choice is not among them
    click_row(m->dropdown(), 1);
    EXPECT_EQ(m->get(), "Hədiyyə kartı");
    EXPECT_EQ(chosen, std::vector<std::string>{"Hədiyyə kartı"});
}

TEST_F(ChoiceWidgets, TheListClosesWithoutChoosing) {
    auto* m = option_menu();
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    // All three ways run in turn on the same menu, so a grab or an open state left behind by one
    // would upset the next. In the last case the same click that opened the list must close it and
    // not open it again.
    const std::vector<Case> cases = {
        {"Escape", [&] { key(m->dropdown().list_path(), "Escape"); }},
        {"press elsewhere in the window", [&] { click(".", 700, 500); }},
        {"press on the face again", [&] { click(m->path(), 10, 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        click(m->path(), 10, 10);
        ASSERT_TRUE(m->is_open());
        c.close();
        EXPECT_FALSE(m->is_open());
        EXPECT_EQ(tk({"grab", "current"}), "");
        EXPECT_EQ(m->get(), PAYMENTS[0]);
    }
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ChoiceWidgets, ArrowKeysAndReturnChooseInTheList) {
    auto* m = option_menu();
    m->open();
    const std::string list = m->dropdown().list_path();
    // The highlight starts on the current choice, row 0. Three presses give 1, 2 and again 2, then
    // Up goes back to 1, and Return chooses that row.
    key(list, "Down");
    key(list, "Down");
    key(list, "Down");  // stops at the last row
    EXPECT_EQ(m->dropdown().highlighted(), 2);
    key(list, "Up");
    key(list, "Return");
    EXPECT_FALSE(m->is_open());
    EXPECT_EQ(chosen, std::vector<std::string>{PAYMENTS[1]});
}

TEST_F(ChoiceWidgets, AnOpenListFollowsTheAppearanceModeAndAHiddenMenuDoesNotOpen) {
    auto* m = option_menu();
    m->open();
    DropdownMenu& d = m->dropdown();
    EXPECT_EQ(item_fill(d.list_path(), d.row_item(1)), "#f2f2f2");
    EXPECT_EQ(item_fill(d.list_path(), d.row_item(0)), "#cfcfcf");  // the choice
    // The list is still open here, so its rows must be recoloured in place, the marked row with a
    // shade of its own.
    set_appearance_mode("dark");
    EXPECT_EQ(item_fill(d.list_path(), d.row_item(1)), "#2b2b2b");
    EXPECT_EQ(item_fill(d.list_path(), d.row_item(0)), "#404040");
    m->close();
    // Once taken out of the layout the menu has no place on screen to open a list under. open()
    // must then do nothing, and above all take no grab, which would leave the window without
    // input.
    m->pack_forget();
    settle();
    m->open();
    EXPECT_FALSE(m->is_open());
    EXPECT_EQ(tk({"grab", "current"}), "");
}

TEST_F(ChoiceWidgets, AGrabHeldBeforeIsGivenBackWhenTheListCloses) {
    auto* dialog = root->make<Toplevel>();
    dialog->geometry("300x200+100+100");
    auto* m = dialog->make<OptionMenu>(Record{{"values", list_of(PAYMENTS)}});
    m->pack(Record{{"pady", 20}});
    settle();
    // The grab comes after settling because Tk refuses a grab on a window that is not yet
    // viewable.
    dialog->grab_set();
    ASSERT_EQ(tk({"grab", "current"}), dialog->path());
    click(m->path(), 10, 10);
    ASSERT_TRUE(m->is_open());
    click_row(m->dropdown(), 1);  // the list lies inside the dialog's grab
    EXPECT_EQ(m->get(), PAYMENTS[1]);
    EXPECT_EQ(tk({"grab", "current"}), dialog->path());
    // Ended while open (the dialog rebuilds its content): the grab goes back too.
    m->open();
    ASSERT_EQ(tk({"grab", "current"}), m->dropdown().path());
    // Destroying the menu skips the usual closing by a choice or a key, so its teardown must
    // itself return the grab to the dialog. Otherwise the dialog would go on without the grab it
    // had set.
    m->destroy();
    settle();
    EXPECT_EQ(tk({"grab", "current"}), dialog->path());
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(ChoiceWidgets, ACommandMayDestroyItsOwnMenu) {
    // The pointer is declared before the menu is made because the command captures it by reference
    // and reads it only when a row is chosen. The command then ends the menu while the menu is
    // still handling the choice, so nothing of the menu may be used after the command returns.
    OptionMenu* m = nullptr;
    m = root->make<OptionMenu>(Record{{"values", list_of(PAYMENTS)}},
                               [&](const std::string&) { m->destroy(); });
    m->pack();
    settle();
    // The path is copied while the menu still exists; after the click m no longer points to a
    // living widget.
    const std::string path = m->path();
    m->open();
    click_row(m->dropdown(), 1);
    EXPECT_EQ(tk({"winfo", "exists", path}), "0");
    EXPECT_EQ(tk({"grab", "current"}), "");
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

TEST_F(ChoiceWidgets, TheFaceKeepsItsWidthAndShortensLongValues) {
    const std::string long_value = "Çox uzun ödəniş üsulunun adı, sığmayacaq qədər uzun";
    auto* m = option_menu(Record{{"width", 160}, {"values", Record::array({"A", long_value})}});
    const int w = m->req_width();
    EXPECT_EQ(w, 160);
    m->set(long_value);
    settle();
    EXPECT_EQ(m->req_width(), w);
    const std::string shown = item_text(m->path(), m->text_item());
    EXPECT_NE(shown, long_value);
    // The ellipsis takes three bytes in UTF-8, so the last three bytes are compared and then cut
    // off to get the part of the value that is shown.
    EXPECT_EQ(shown.substr(shown.size() - 3), "…");
    EXPECT_EQ(long_value.rfind(shown.substr(0, shown.size() - 3), 0), 0u);  // a prefix of it
    // The text ends left of the arrow part.
    auto box = split_list(tk({m->path(), "bbox", m->text_item()}));
    ASSERT_EQ(box.size(), 4u);
    // The third number of bbox is the right edge of the text. With a face of 160 px it must stay
    // below 160 - 28 = 132.
    EXPECT_LT(std::stoi(box[2]), w - 28);
    EXPECT_EQ(m->get(), long_value);  // the value itself is whole
}

TEST_F(ChoiceWidgets, HoverRecoloursTheFaceInPlaceAndDisabledMenusStayShut) {
    auto* m = option_menu(Record{{"width", 140}, {"height", 32}});
    // A canvas does not reuse item numbers, so an unchanged list later means the items were
    // recoloured and not drawn anew.
    const std::string items = tk({m->path(), "find", "all"});
    // On a face 140 px wide, x 20 lies on the text part and x 128 on the arrow part. They differ
    // at rest and take one common colour under the mouse.
    EXPECT_EQ(pixel(m->path(), 20, 4), "#2cc985");
    EXPECT_EQ(pixel(m->path(), 128, 4), "#0c955a");
    enter(m->path());
    EXPECT_TRUE(m->hovered());
    EXPECT_EQ(pixel(m->path(), 20, 4), "#0b6e3d");
    EXPECT_EQ(pixel(m->path(), 128, 4), "#0b6e3d");
    EXPECT_EQ(tk({m->path(), "find", "all"}), items);  // the same items, recoloured
    leave(m->path());
    EXPECT_EQ(pixel(m->path(), 20, 4), "#2cc985");

    m->configure(Record{{"state", "disabled"}});
    EXPECT_EQ(item_fill(m->path(), m->text_item()), "#dce4ee");
    enter(m->path());
    EXPECT_FALSE(m->hovered());
    click(m->path(), 10, 10);
    EXPECT_FALSE(m->is_open());
}

TEST_F(ChoiceWidgets, ALongListScrollsToTheChoiceAndStaysOnScreen) {
    std::vector<std::string> many;
    for (int i = 1; i <= 40; ++i) many.push_back("Kateqoriya " + std::to_string(i));
    auto* m = option_menu(Record{{"values", list_of(many)}});
    m->set("Kateqoriya 36");
    m->open();
    DropdownMenu& d = m->dropdown();
    const int view = std::atoi(tk({"winfo", "height", d.list_path()}).c_str());
    EXPECT_LE(view, 320);
    const int top = std::atoi(tk({d.list_path(), "canvasy", 0}).c_str());
    // Row 35, the 36th value, reaches from 35 to 36 row heights. The view must start at or above
    // its upper edge and end at or below its lower edge, so the choice is wholly visible without
    // scrolling by hand.
    EXPECT_LE(top, 35 * d.row_height());
    EXPECT_GE(top + view, 36 * d.row_height());
    click_row(d, 35);
    EXPECT_EQ(chosen, std::vector<std::string>{"Kateqoriya 36"});
}

// ---- combo box ----

TEST_F(ChoiceWidgets, ComboTypingRunsNothingAndChoosingFillsTheField) {
    auto* c = combo_box(Record{{"width", 220}});
    EXPECT_EQ(tk({"winfo", "class", c->entry_path()}), "Entry");
    c->focus();
    settle();
    // The letters go in one by one as key events, the way a user types, to show that no single
    // keystroke runs the command.
    for (const char* k : {"C", "a", "y"}) {
        tk({"event", "generate", c->entry_path(), "<KeyPress>", "-keysym", k});
    }
    settle();
    EXPECT_EQ(c->get(), "Cay");
    EXPECT_TRUE(chosen.empty());
    // A press on the field's margin does not open the list; one on the arrow does.
    click(c->path(), 2, 14);
    EXPECT_FALSE(c->is_open());
    // button_left is where the arrow part begins, so 5 px further is surely on the arrow, whatever
    // the width of the field.
    click(c->path(), c->button_left() + 5, 14);
    ASSERT_TRUE(c->is_open());
    EXPECT_GE(std::atoi(tk({"winfo", "width", c->dropdown().path()}).c_str()), c->width());
    click_row(c->dropdown(), 1);
    EXPECT_FALSE(c->is_open());
    EXPECT_EQ(c->get(), PAYMENTS[1]);
    EXPECT_EQ(chosen, std::vector<std::string>{PAYMENTS[1]});
    EXPECT_EQ(tk({"focus"}), c->entry_path());  // typing goes on where it was
    // <Return> bound on the combo box reaches its inner entry and reads the text.
    std::string on_return;
    c->bind("<Return>", [&](const Event&) {
        on_return = c->get();
        return Flow::Go;
    });
    key(c->entry_path(), "Return");
    EXPECT_EQ(on_return, PAYMENTS[1]);
}

TEST_F(ChoiceWidgets, ComboSetRunsNothingAndWorksWhileDisabled) {
    auto* c = combo_box();
    c->set(PAYMENTS[2]);
    EXPECT_EQ(c->get(), PAYMENTS[2]);
    c->configure(Record{{"state", "disabled"}});
    // A disabled Tk entry ignores inserts and deletes, so set needs a way around that, and the
    // entry must still be disabled afterwards.
    c->set("Nağd");
    EXPECT_EQ(c->get(), "Nağd");
    EXPECT_EQ(tk({c->entry_path(), "cget", "-state"}), "disabled");
    click(c->path(), c->button_left() + 5, 14);
    EXPECT_FALSE(c->is_open());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ChoiceWidgets, ComboArrowHoverRecoloursOnlyTheArrowPart) {
    auto* c = combo_box(Record{{"width", 200}, {"height", 32}});
    const int bx = c->button_left() + 10;
    EXPECT_EQ(pixel(c->path(), bx, 16), "#979da2");
    EXPECT_EQ(pixel(c->path(), 30, 1), "#979da2");  // the border
    // Field border and arrow share one canvas, so entering the widget is not enough to tell them
    // apart: the pointer's position in each motion event decides. Moving to x 3 stays inside the
    // widget and still ends the arrow's hover.
    mouse(c->path(), "<Motion>", bx, 16);
    EXPECT_TRUE(c->button_hovered());
    EXPECT_EQ(pixel(c->path(), bx, 16), "#6e7174");
    EXPECT_EQ(pixel(c->path(), 30, 1), "#979da2");
    mouse(c->path(), "<Motion>", 3, 16);
    EXPECT_FALSE(c->button_hovered());
    EXPECT_EQ(pixel(c->path(), bx, 16), "#979da2");
}

// ---- segmented button ----

TEST_F(ChoiceWidgets, ClickingASegmentSelectsItAndRunsTheCommandOnce) {
    Variable var;
    auto* s = segmented(Record{{"variable", var.name()}, {"height", 32}});
    // Unlike the option menu, the row does not fall back to its first value: an empty variable
    // leaves nothing selected.
    EXPECT_EQ(s->selected(), -1);
    auto [x0, x1] = s->segment_span(1);
    click(s->path(), x0 + 6, 8);
    EXPECT_EQ(var.get(), "Həftə");
    EXPECT_EQ(chosen, std::vector<std::string>{"Həftə"});
    // Selected and unselected fills, read from the screen beside the text.
    EXPECT_EQ(pixel(s->path(), x0 + 6, 8), "#2cc985");
    EXPECT_EQ(pixel(s->path(), s->segment_span(0).first + 6, 8), "#979da2");
    EXPECT_EQ(pixel(s->path(), s->segment_span(2).first + 6, 8), "#979da2");
    click(s->path(), x0 + 6, 8);  // the chosen one again: no change, no command
    EXPECT_EQ(chosen.size(), 1u);
    // Pressed on one segment, released on another: nothing.
    tk({"event", "generate", s->path(), "<ButtonPress-1>", "-x", s->segment_span(0).first + 6, "-y",
        8, "-button", 1});
    // A choice needs the press and the release on the same segment. Neither segment 0 nor segment
    // 2 may be chosen here, and "Həftə" stays.
    tk({"event", "generate", s->path(), "<ButtonRelease-1>", "-x", s->segment_span(2).first + 6,
        "-y", 8, "-button", 1});
    settle();
    EXPECT_EQ(var.get(), "Həftə");
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(ChoiceWidgets, SetFromCodeSelectsWithoutTheCommandAndEmptySelectsNothing) {
    Variable var("Ay");
    auto* s = segmented(Record{{"variable", var.name()}});
    struct Case {
        std::string value;
        int selected;
    };
    for (const Case& c : std::vector<Case>{{"Gün", 0}, {"", -1}, {"Ay", 2}, {"İl", -1}}) {
        SCOPED_TRACE(c.value);
        s->set(c.value);
        EXPECT_EQ(var.get(), c.value);
        EXPECT_EQ(s->selected(), c.selected);
        // When nothing is selected the index is -1 and matches no segment, so all three must show
        // the unselected fill. "İl" is such a case: the variable keeps the text although no
        // segment has it.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s->segment_fill(i), i == c.selected ? "#2cc985" : "#979da2") << i;
    }
    var.set("Həftə");  // a write from elsewhere shows too
    EXPECT_EQ(s->segment_fill(1), "#2cc985");
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ChoiceWidgets, SegmentsShareTheWidthAndOnlyTheOuterEndsAreRounded) {
    auto* s = segmented(Record{
        {"values", Record::array({"A", "B", "C", "D"})}, {"height", 32}, {"corner_radius", 10}});
    const int w = s->width();
    // The window is 900 px wide, less 20 px of padding on either side: 860.
    EXPECT_EQ(w, 900 - 40);  // fills what pack gives it
    for (int i = 0; i < 4; ++i) {
        auto [a, b] = s->segment_span(i);
        // The segments share what is left inside a 2 px border on both sides: (860 - 4) / 4 = 214
        // each, with 1 px allowed for rounding.
        EXPECT_NEAR(b - a, (w - 4) / 4, 1) << i;
    }
    EXPECT_EQ(s->segment_span(3).second, w - 2);
    // The first segment selected: its outer top corner is round (not the fill colour),
    // the corner it shares with the next one is square.
    s->set("A");
    EXPECT_NE(pixel(s->path(), 2, 2), "#2cc985");
    // The second number of a span is where the next segment begins, so the last pixel of this one
    // is one less.
    EXPECT_EQ(pixel(s->path(), s->segment_span(0).second - 1, 2), "#2cc985");
    // A middle segment is square on both sides.
    s->set("B");
    EXPECT_EQ(pixel(s->path(), s->segment_span(1).first, 2), "#2cc985");
    EXPECT_EQ(pixel(s->path(), s->segment_span(1).second - 1, 2), "#2cc985");
}

// A row too narrow for equal segments gives each text the room it needs: a long title
// is shown whole beside short ones, and, narrower still, shares the room by its length.
TEST_F(ChoiceWidgets, ALongSegmentTakesTheRoomItsTextNeeds) {
    const Texts values = {"Menyu", "Hazır mal", "Xammal", "Yarımfabrikat"};
    auto* box = root->make<Frame>(Record{{"fg_color", "transparent"}, {"width", 900}, {"height", 40}});
    box->pack(Record{{"anchor", "w"}});
    // Without propagation the frame keeps the width it is given instead of shrinking to its
    // content, so the test decides how much room the row has.
    box->pack_propagate(false);
    auto* s = box->make<SegmentedButton>(Record{{"values", list_of(values)}});
    s->pack(Record{{"fill", "x"}});
    settle();
    auto text_items = [&] {
        Texts ids;
        // find returns the items in stacking order, so the texts are expected in the order of the
        // segments.
        std::istringstream all(tk({s->path(), "find", "all"}));
        for (std::string id; all >> id;)
            if (tk({s->path(), "type", id}) == "text") ids.push_back(id);
        return ids;
    };
    auto shown = [&] {
        Texts out;
        for (const std::string& id : text_items()) out.push_back(tk({s->path(), "itemcget", id, "-text"}));
        return out;
    };
    auto span = [&](int i) { return s->segment_span(i).second - s->segment_span(i).first; };
    const std::string font = tk({s->path(), "itemcget", text_items().front(), "-font"});
    // The room the longest text needs is measured in the font really used on the canvas, with 8 px
    // added, so the test does not depend on which font is installed.
    const int need = std::atoi(tk({"font", "measure", font, "Yarımfabrikat"}).c_str()) + 8;
    auto narrow_to = [&](int width) {
        tk({box->path(), "configure", "-width", std::to_string(width)});
        settle();
        // A failed ASSERT leaves only this lambda, not the test around it, and works here because
        // the lambda returns nothing.
        ASSERT_EQ(s->width(), width);
    };
    // Both widths make equal shares too small. With a need of 100 the first is 380, or (380 - 4) /
    // 4 = 94 for each segment; the second is 300, or 74. The long segment must take the missing
    // pixels from its shorter neighbours.
    for (const int width : {need * 4 - 20, need * 3}) {
        narrow_to(width);
        EXPECT_EQ(shown(), values) << width;
        EXPECT_GE(span(3), need) << width;
        EXPECT_GT(span(3), span(0)) << width;
    }
    // At twice the need the texts no longer all fit, so only the proportion is checked, and that
    // the last segment still ends at the 2 px border.
    narrow_to(need * 2);
    EXPECT_GT(span(3), span(0));
    EXPECT_EQ(s->segment_span(3).second, need * 2 - 2);
}

// A wrapping row too narrow for its texts shows them whole on two lines and grows to hold
// them; widened again, it goes back to one line and its first height.
TEST_F(ChoiceWidgets, AWrappingSegmentRowPutsLongTextsOnTwoLines) {
    const Texts values = {"Birbaşa (termal çek printeri)", "Sistem sürücüsü ilə (CUPS)"};
    auto* box = root->make<Frame>(Record{{"fg_color", "transparent"}, {"width", 900}, {"height", 80}});
    box->pack(Record{{"anchor", "w"}});
    box->pack_propagate(false);
    auto* s = box->make<SegmentedButton>(Record{{"values", list_of(values)}, {"wrap", true}});
    s->pack(Record{{"fill", "x"}});
    settle();
    auto shown = [&](int i) { return tk({s->path(), "itemcget", s->text_item(i), "-text"}); };
    // The height is taken at 900 px, where both texts fit on one line, and serves as the measure
    // for the loop below.
    const int one_line = s->req_height();
    // The narrow width comes first, so the second round tests the way back from two lines to one.
    for (const auto& [width, wrapped] : {std::pair{260, true}, std::pair{900, false}}) {
        tk({box->path(), "configure", "-width", std::to_string(width)});
        settle();
        // Wrapping changes the height the row asks for, and that request leads to another round of
        // layout, which is finished here.
        settle();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(shown(i), values[i]) << width;  // never cut with "…"
        EXPECT_EQ(s->req_height() > one_line, wrapped) << width;
        // A canvas text item with a width of 0 is not wrapped; another value is the length at
        // which its lines break.
        EXPECT_EQ(tk({s->path(), "itemcget", s->text_item(0), "-width"}) != "0", wrapped) << width;
    }
}

TEST_F(ChoiceWidgets, NewSegmentValuesRebuildTheRowAndKeepTheChoice) {
    auto* s = segmented();
    s->set("Ay");
    s->configure(Record{{"values", Record::array({"Ay", "Rüb", "İl", "Hamısı"})}});
    settle();
    EXPECT_EQ(s->values().size(), 4u);
    // The choice is kept by its text and not by its position: "Ay" was segment 2 and is now
    // segment 0.
    EXPECT_EQ(s->selected(), 0);
    EXPECT_EQ(item_text(s->path(), s->text_item(3)), "Hamısı");
    EXPECT_EQ(s->segment_span(3).second, s->width() - 2);
    // Only the new row's segments remain on the canvas.
    EXPECT_TRUE(tk({s->path(), "find", "withtag", "seg1_2"}).empty());
    // Segment 3 did not exist in the first row, so this click shows that the new segments react to
    // the mouse and not only that they are drawn.
    click(s->path(), s->segment_span(3).first + 5, 8);
    EXPECT_EQ(chosen, std::vector<std::string>{"Hamısı"});
}

TEST_F(ChoiceWidgets, SegmentHoverRecoloursOneSegmentInPlace) {
    auto* s = segmented(Record{{"height", 32}});
    s->set("Gün");
    const std::string items = tk({s->path(), "find", "all"});
    // The hovered segment is found from the pointer's position in the motion event. Moving on must
    // recolour two segments: the new one, and the old one back to its resting fill. A selected
    // segment has a hover colour of its own.
    mouse(s->path(), "<Motion>", s->segment_span(1).first + 5, 10);
    EXPECT_EQ(s->hovered(), 1);
    EXPECT_EQ(s->segment_fill(1), "#b0b3b6");
    EXPECT_EQ(s->segment_fill(0), "#2cc985");
    mouse(s->path(), "<Motion>", s->segment_span(0).first + 5, 10);
    EXPECT_EQ(s->segment_fill(0), "#0c955a");
    EXPECT_EQ(s->segment_fill(1), "#979da2");
    EXPECT_EQ(tk({s->path(), "find", "all"}), items);
    leave(s->path());
    EXPECT_EQ(s->segment_fill(0), "#2cc985");
}

// ---- looks ----

TEST_F(ChoiceWidgets, LooksInLightAndDark) {
    auto* card = root->make<Frame>(Record{{"corner_radius", 14}});
    card->pack(Record{{"padx", 20}, {"pady", 20}, {"fill", "both"}, {"expand", true}});
    auto* seg = card->make<SegmentedButton>(Record{
        {"values", Record::array({"Bu gün", "Bu həftə", "Bu ay", "Bu il"})}, {"height", 32}});
    seg->pack(Record{{"padx", 20}, {"pady", 14}, {"fill", "x"}});
    seg->set("Bu həftə");
    auto* row = card->make<Frame>(Record{{"fg_color", "transparent"}, {"height", 40}});
    row->pack(Record{{"padx", 20}, {"fill", "x"}});
    auto* menu = row->make<OptionMenu>(
        Record{{"values", list_of(PAYMENTS)}, {"width", 180}, {"height", 32}});
    menu->pack(Record{{"side", "left"}});
    auto* disabled = row->make<OptionMenu>(Record{{"values", Record::array({"Bağlı menyu"})},
                                                  {"state", "disabled"},
                                                  {"width", 150},
                                                  {"height", 32}});
    disabled->pack(Record{{"side", "left"}, {"padx", 12}});
    auto* combo =
        row->make<ComboBox>(Record{{"values", list_of(PAYMENTS)}, {"width", 220}, {"height", 32}});
    combo->pack(Record{{"side", "left"}});
    combo->set("Çay [1] $x");
    auto* round =
        card->make<SegmentedButton>(Record{{"values", Record::array({"Satış", "Qaytarma"})},
                                           {"height", 40},
                                           {"corner_radius", 20},
                                           {"width", 260}});
    round->pack(Record{{"pady", 14}});
    round->set("Satış");
    settle();
    screenshot("choice_light");
    // The open list is a window outside the main one, so the whole screen is captured here. It is
    // closed again before the mode changes, to keep it out of the next picture.
    menu->open();
    screen_shot("choice_light_open");
    menu->close();
    set_appearance_mode("dark");
    screenshot("choice_dark");
    combo->open();
    screen_shot("choice_dark_open");
    combo->close();
    // Scaling applies to widgets that already exist: the height of 32 becomes 32 * 1.5 = 48 and
    // the menu's width of 180 becomes 270, as checked at the end.
    root->set_scaling(1.5);
    root->geometry("900x600");
    settle();
    screenshot("choice_dark_150");
    EXPECT_EQ(seg->height(), 48);
    EXPECT_EQ(menu->width(), 270);
    EXPECT_EQ(Tk::get().errors_reported(), 0);
}

}  // namespace varokan::ui::testing
