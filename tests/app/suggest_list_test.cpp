// The suggestion list under an entry: its rebuild after typing, the walking keys, Enter,
// a click on a row, hiding, and the size and scrolling of long lists.
#include <string>
#include <vector>

#include "app/kits/suggest_list.h"
#include "app/look/colors.h"
#include "tests/app/event_loop.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

// Gives each test one focused entry and a kit; the provider and the pick callback write to
// `queries` and `picked`, so a test can tell when the kit asked and what it took.
class SuggestList : public varokan::testing::BareWindowFixture {
  protected:
    void SetUp() override {
        BareWindowFixture::SetUp();
        window->geometry("700x700");
        kit = std::make_unique<SuggestKit>(*window, look);
        entry = window->make<ui::Entry>(Record{{"width", 300}});
        entry->pack(Record{{"padx", 20}, {"pady", 20}, {"anchor", "nw"}});
        loop::settle();
        // Keys go where the focus is.
        loop::give_focus(entry->entry_path());
        loop::settle();
    }
    // The kit works on the window and its widgets, so it is released while they still exist.
    void before_window_ends() override { kit.reset(); }
    // Attaches a provider that answers `count` items named "Mal 1".."Mal N" and notes its
    // queries; picks are noted too.
    void attach(int count) {
        // May be called again on the same entry, as the tests with several list sizes do. Item
        // numbers start at 1 while rows count from 0, so row 3 is picked as 4.
        kit->_attach_suggest(
            entry,
            [this, count](const std::string& q) {
                queries.push_back(q);
                std::vector<Record> items;
                for (int i = 1; i <= count; ++i)
                    items.push_back(Record{{"label", "Mal " + std::to_string(i)}, {"n", i}});
                return items;
            },
            [this](const Record& item) { picked.push_back(item["n"].get<int>()); });
    }
    void type(const std::string& text) {
        entry->erase("0");
        entry->insert("0", text);
        // Changing the text from code sends no key event, so one is made up: "a" stands for an
        // ordinary key, BackSpace for a text that was emptied.
        ui::Event e;
        e.keysym = text.empty() ? "BackSpace" : "a";
        kit->_suggest_update(entry, &e);
    }
    // Types `text` and lets the delayed rebuild run.
    void show(const std::string& text = "mal") {
        type(text);
        // The extra 60 ms gives the timer room to fire and the list to be built.
        loop::wait(SuggestKit::DELAY_MS + 60);
    }
    // Needs an attached entry: the state pointer is dereferenced without a check.
    SuggestState& st() { return *kit->_suggest_state(entry); }
    std::string fill_of(int row) { return st().buttons[static_cast<size_t>(row)]->cget("fg_color").get<std::string>(); }

    std::unique_ptr<SuggestKit> kit;
    ui::Entry* entry = nullptr;
    // The texts as the provider received them, trimmed and in lower case.
    std::vector<std::string> queries;
    std::vector<int> picked;
};

TEST_F(SuggestList, WalkingKeysNeverRebuildAndABurstOfTypingAsksOnce) {
    attach(3);
    // These keys act on the list rather than the text, so none of them may schedule a rebuild.
    for (const char* key : {"Return", "KP_Enter", "Escape", "Up", "Down", "Tab", "Shift_L", "Shift_R"}) {
        ui::Event e;
        e.keysym = key;
        kit->_suggest_update(entry, &e);
        EXPECT_FALSE(st().job) << key;
    }
    // Each change comes within the delay of the one before and replaces its pending rebuild. Only
    // the last text is asked for, and "  CoLa " reaches the provider as "cola".
    type("c");
    type("co");
    type("  CoLa ");
    EXPECT_TRUE(st().job);
    loop::wait(SuggestKit::DELAY_MS + 60);
    EXPECT_EQ(queries, std::vector<std::string>{"cola"});
    EXPECT_EQ(st().q_built, "cola");
    EXPECT_EQ(st().items.size(), 3u);
    EXPECT_EQ(fill_of(0), COLOR_EMERALD);
}

TEST_F(SuggestList, RowsAreCutAtTheMostAndLongListsScroll) {
    // Eight rows still fit a plain frame and a ninth makes the list scroll. At most 60 rows are
    // built: 100 results leave a note about the other 40.
    struct Case {
        int count;
        size_t rows;
        bool scrolls;
        std::string note;  // "" none
    };
    for (const Case& c : {Case{8, 8, false, ""}, Case{9, 9, true, ""}, Case{60, 60, true, ""},
                          Case{100, 60, true, "… daha 40 nəticə — axtarışı dəqiqləşdirin"}}) {
        attach(c.count);
        show();
        EXPECT_EQ(st().buttons.size(), c.rows) << c.count;
        EXPECT_EQ(st().items.size(), c.rows) << c.count;
        EXPECT_EQ(dynamic_cast<ui::ScrollableFrame*>(st().frame) != nullptr, c.scrolls) << c.count;
        std::string note;
        // Rows are buttons, so the only label expected among the children is the note; without one
        // `note` stays empty.
        for (const auto& child : st().inner->children())
            if (auto* l = dynamic_cast<ui::Label*>(child.get())) note = l->cget("text").get<std::string>();
        EXPECT_EQ(note, c.note) << c.count;
        // Leaves no list behind for the next case.
        kit->_suggest_hide(entry);
    }
}

TEST_F(SuggestList, ScrollingListHeightFollowsTheRoomUnderTheEntry) {
    // The height is kept between 180 and 288. Room of 250 gives 234, which is 16 less; room of 100
    // still gives the minimum, and unknown room gives the maximum.
    EXPECT_EQ(SuggestKit::_suggest_height(500), 288);
    EXPECT_EQ(SuggestKit::_suggest_height(250), 234);
    EXPECT_EQ(SuggestKit::_suggest_height(100), 180);
    EXPECT_EQ(SuggestKit::_suggest_height(std::nullopt), 288);
}

TEST_F(SuggestList, UpAndDownGoRoundTheListAndAlwaysBreak) {
    attach(10);
    // No list shown: nothing moves, the key still stops there.
    EXPECT_EQ(kit->_suggest_move(entry, 1), ui::Flow::Break);
    EXPECT_EQ(st().index, 0);
    show();
    // One step up from row 0 wraps to row 9 of the ten, and one step down from there returns to
    // row 0.
    EXPECT_EQ(kit->_suggest_move(entry, -1), ui::Flow::Break);
    EXPECT_EQ(st().index, 9);
    EXPECT_EQ(fill_of(9), COLOR_EMERALD);
    EXPECT_EQ(fill_of(0), "transparent");
    kit->_suggest_move(entry, 1);
    EXPECT_EQ(st().index, 0);
    // The bound keys do the same.
    ui::Tk::get().call({"event", "generate", entry->entry_path(), "<Down>"});
    loop::settle();
    EXPECT_EQ(st().index, 1);

    // With a single row both directions wrap back to it.
    attach(1);
    show();
    kit->_suggest_move(entry, 1);
    kit->_suggest_move(entry, -1);
    EXPECT_EQ(st().index, 0);
}

TEST_F(SuggestList, TheHighlightedRowIsScrolledIntoView) {
    attach(40);
    show();
    auto* list = dynamic_cast<ui::ScrollableFrame*>(st().frame);
    ASSERT_NE(list, nullptr);
    loop::settle();
    // `view` gives the visible part as fractions of the full content height, so 0.0 is the very
    // top.
    EXPECT_DOUBLE_EQ(list->view().first, 0.0);
    kit->_suggest_move(entry, 1);  // row 2 is in view: no scrolling
    EXPECT_DOUBLE_EQ(list->view().first, 0.0);
    // The highlight is on row 1 already; nineteen more steps bring it to row 20.
    for (int i = 0; i < 19; ++i) kit->_suggest_move(entry, 1);
    loop::settle();
    const auto [top, bottom] = list->view();
    EXPECT_GT(top, 0.0);
    // Row 20's bottom edge meets the bottom of the view.
    const double h = std::stod(ui::Tk::get().call({"winfo", "height", list->inner()}));
    ui::Button* row = st().buttons[20];
    // The row's bottom edge in pixels from the top of the content. Multiplying the view's fraction
    // by the content height gives the same unit: 0.5 of 1200 px is 600.
    const double y1 = std::stod(ui::Tk::get().call({"winfo", "y", row->path()})) + row->height();
    EXPECT_NEAR(bottom * h, y1, 2.0);
    // Up to the first row puts its top edge at the top of the view.
    for (int i = 0; i < 20; ++i) kit->_suggest_move(entry, -1);
    loop::settle();
    const double y0 = std::stod(ui::Tk::get().call({"winfo", "y", st().buttons[0]->path()}));
    // Compared with the row's own top, which need not be 0 if there is padding above it.
    EXPECT_NEAR(list->view().first * h, y0, 1.0);
}

TEST_F(SuggestList, EnterTakesTheItemOfTheCurrentText) {
    // No state at all.
    auto* other = window->make<ui::Entry>();
    // False means that Enter took no item, here because nothing was ever attached to this entry.
    EXPECT_FALSE(kit->_suggest_enter(other));

    attach(5);
    EXPECT_FALSE(kit->_suggest_enter(entry));  // nothing shown, nothing pending
    // Typed faster than the delay: the list is built for the whole text at once.
    type("m");
    type("ma");
    // Enter does not wait for the timer: it builds the list for "ma" now and takes its first row.
    // "m" is never asked for.
    EXPECT_TRUE(kit->_suggest_enter(entry));
    EXPECT_EQ(picked, std::vector<int>{1});
    EXPECT_EQ(queries, std::vector<std::string>{"ma"});
    EXPECT_EQ(st().frame, nullptr);

    // Walked to row 3: the same text in other capitals and blanks takes that row.
    show("mal");
    kit->_suggest_move(entry, 1);
    kit->_suggest_move(entry, 1);
    entry->erase("0");
    entry->insert("0", "  MAL ");
    EXPECT_TRUE(kit->_suggest_enter(entry));
    EXPECT_EQ(picked.back(), 3);
    // The queries so far are "ma" and "mal". "  MAL " comes down to the text the list was built
    // for, so Enter asked nothing and kept the walked row.
    EXPECT_EQ(queries.size(), 2u);

    // The text changed without a key: the list is rebuilt and its first row taken.
    show("mal");
    kit->_suggest_move(entry, 1);
    entry->erase("0");
    entry->insert("0", "süd");
    // "süd" differs from the text the list was built for, so the walk to the second row is dropped
    // along with the old list.
    EXPECT_TRUE(kit->_suggest_enter(entry));
    EXPECT_EQ(picked.back(), 1);
    EXPECT_EQ(queries.back(), "süd");

    // Escape hides the list; Enter then takes nothing.
    show("mal");
    ui::Tk::get().call({"event", "generate", entry->entry_path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(st().frame, nullptr);
    EXPECT_FALSE(kit->_suggest_enter(entry));
    // Still the three picks from above: 1, 3 and 1.
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(SuggestList, EnterWithNothingFoundTakesNothing) {
    kit->_attach_suggest(entry, [](const std::string&) { return std::vector<Record>{}; },
                         [this](const Record&) { picked.push_back(0); });
    type("xyz");
    EXPECT_FALSE(kit->_suggest_enter(entry));
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(st().items.empty());
    // Enter did run the pending query, so the text counts as built although it has no items.
    EXPECT_EQ(st().q_built, "xyz");
}

TEST_F(SuggestList, AClickTakesExactlyItsRow) {
    attach(5);
    show();
    kit->_suggest_move(entry, 1);  // the highlight on row 2
    // The click lands on row 3 while the highlight is on row 1; the item taken is the clicked
    // row's, number 4.
    st().buttons[3]->invoke();
    EXPECT_EQ(picked, std::vector<int>{4});
    EXPECT_EQ(st().frame, nullptr);
    EXPECT_TRUE(st().items.empty());
}

TEST_F(SuggestList, HidingWithoutAListOnlyCancelsThePendingRebuild) {
    attach(5);
    type("m");
    kit->_suggest_hide(entry);
    EXPECT_FALSE(st().job);
    // Waiting past the delay shows that the timer itself was cancelled, not just forgotten in the
    // state.
    loop::wait(SuggestKit::DELAY_MS + 60);
    EXPECT_TRUE(queries.empty());
    EXPECT_EQ(st().frame, nullptr);
}

TEST_F(SuggestList, ListOfADialogEntryIsMadeInTheDialog) {
    auto* dlg = window->make<ui::Toplevel>();
    auto* field = dlg->make<ui::Entry>(Record{{"width", 200}});
    field->pack(Record{{"padx", 10}, {"pady", 10}});
    loop::settle();
    kit->_attach_suggest(field, [](const std::string&) { return std::vector<Record>{Record{{"label", "Bir"}}}; },
                         [](const Record&) {});
    // Without an event the list is built at once, so the frame can be checked with no wait.
    kit->_suggest_update(field, nullptr);
    SuggestState* s = kit->_suggest_state(field);
    ASSERT_NE(s->frame, nullptr);
    EXPECT_EQ(s->frame->parent(), dlg);
    // The dialog ends before the kit does, so the kit outlives an entry it was attached to.
    dlg->destroy();
}

TEST_F(SuggestList, FocusShowsTheListWhenAskedAndLeavingHidesItAfterAPause) {
    auto* other = window->make<ui::Entry>();
    other->pack();
    // `SetUp` already gave the entry the focus. It has to lose it first, or focusing it below
    // would be no change and raise no event.
    loop::give_focus(other->entry_path());
    loop::settle();
    // The last argument asks for the list on focus, so it appears without any typing.
    kit->_attach_suggest(entry, [](const std::string&) { return std::vector<Record>{Record{{"label", "Bir"}}}; },
                         [](const Record&) {}, true);
    loop::give_focus(entry->entry_path());
    loop::settle();
    ASSERT_NE(st().frame, nullptr);
    loop::give_focus(other->entry_path());
    loop::wait(100);
    EXPECT_NE(st().frame, nullptr);  // a click on a row still lands
    // The list is still there at about 100 ms and gone by about 300 ms.
    loop::wait(200);
    EXPECT_EQ(st().frame, nullptr);
}

// Gives the pictures a suite name of their own, so that a gtest filter can select or skip them.
class SuggestListPictures : public SuggestList {};

TEST_F(SuggestListPictures, LongListLightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->configure(Record{{"fg_color", look._bg()}});
        kit->_attach_suggest(
            entry,
            [](const std::string&) {
                std::vector<Record> items;
                // More than the 60 rows that are shown, so the list is also cut and carries its
                // note.
                for (int i = 1; i <= 70; ++i)
                    items.push_back(Record{{"label", "Süd Atena " + std::to_string(i) + " L  ·  " +
                                                         std::to_string(i) + ".35 ₼"}});
                return items;
            },
            [](const Record&) {});
        show("süd");
        for (int i = 0; i < 9; ++i) kit->_suggest_move(entry, 1);
        loop::wait(100);
        loop::screenshot(std::string("suggest_list_") + mode, window->path());
        kit->_suggest_hide(entry);
    }
}

}  // namespace
}  // namespace varokan::app
