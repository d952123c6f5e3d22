// The popup menus of the main window: how a menu opens under its button, and the ways it
// closes (a row chosen, Escape, another menu, a press outside) and does not (a press on it).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "app/look/colors.h"
#include "tests/app/event_loop.h"
#include "tests/app/widget_kit_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using Items = std::vector<std::optional<PopupItem>>;

// Opens popup menus with synthetic pointer and key events and checks the outcome from two sides:
// what Tk reports of the window and what the menu kit keeps in `_popup`. Most tests go through
// `open()`, which clicks the anchor button so that its command builds the menu from `items()`; the
// others call `_popup_menu` directly to give their own rows. A row that is chosen adds its text to
// `chosen`, so an empty list proves that no command ran. Closing by a press is delayed, so a test
// has to wait before it looks at the result.
class PopupMenuTest : public kit_testing::KitTest {
  protected:
    void SetUp() override {
        // The base runs first: `row`, the parent of both widgets made below, is used straight
        // after it.
        KitTest::SetUp();
        anchor =
            row->make<ui::Button>(Record{{"text", "Menyu  ▾"}, {"width", 120}, {"height", 40}});
        // The command reads `anchor` when it runs, not when it is set, so the assignment above
        // only has to be done before the first click.
        anchor->set_command([this] { popups()._popup_menu(anchor, items(), 240); });
        anchor->pack(Record{{"side", "left"}});
        other = row->make<ui::Label>(Record{{"text", "Başqa yer"}});
        other->pack(Record{{"side", "left"}, {"padx", 40}});
        loop::settle();
    }
    // Two rows with icons, a line, a row without icon; each records its text when chosen.
    Items items() {
        auto row_item = [this](const std::string& text, const std::string& icon) {
            // `text` is copied into the command because the reference ends with this call, while
            // the command runs only when the row is chosen.
            return PopupItem{text, [this, text] { chosen.push_back(text); }, icon};
        };
        // The `nullopt` becomes the line and takes a place of its own, so in `parts()` the last
        // row has index 3, not 2.
        return Items{row_item("Satış", "pos"), row_item("Ayarlar", "settings"), std::nullopt,
                     row_item("Çıxış", "")};
    }
    // Opens the menu as the anchor's release does.
    ui::Toplevel* open() {
        click(anchor->path(), 10, 10);
        ui::Toplevel* m = popups()._popup_window();
        // ASSERT cannot be used in a function that returns a value, so after a failure here the
        // caller still gets the null pointer.
        EXPECT_NE(m, nullptr);
        return m;
    }
    // This asks the kit, `exists()` asks Tk. The two can differ for a while: a menu the kit has
    // already dropped may still have its hidden window.
    bool is_open() { return popups()._popup_window() != nullptr; }
    // Tk answers "0" for an unknown path, so this works after the window has gone. Tests therefore
    // save the path as text before closing, when the `Toplevel` pointer can no longer be used.
    bool exists(const std::string& path) { return tk({"winfo", "exists", path}) == "1"; }
    // The row buttons and lines of an open menu, in order.
    std::vector<ui::Widget*> parts(ui::Toplevel* m) {
        std::vector<ui::Widget*> out;
        // The menu's first child is the card, and the card's children are the parts. The pointers
        // are good only as long as this menu lives.
        for (const auto& child : m->children().front()->children()) out.push_back(child.get());
        return out;
    }
    ui::Button* row_button(ui::Toplevel* m, size_t i) {
        // The index counts lines and the bottom margin too. A part that is no button gives null,
        // and an index past the end throws from `at()`.
        return dynamic_cast<ui::Button*>(parts(m).at(i));
    }

    PopupMenus& popups() { return kits->popups(); }
    // Ends everything in the window, as a logout clears it.
    void clear_window() {
        // The pointers are gathered first so that the loop does not walk `children()` while
        // `destroy()` changes it. `row`, `anchor` and `other` end here as well, and a test that
        // goes on must make new ones before using them.
        std::vector<ui::Widget*> doomed;
        for (const auto& child : window->children()) doomed.push_back(child.get());
        for (ui::Widget* w : doomed) w->destroy();
    }

    ui::Button* anchor = nullptr;
    ui::Label* other = nullptr;
    std::vector<std::string> chosen;
};

TEST_F(PopupMenuTest, AMenuOpensUnderItsButtonWithRowsLinesAndIcons) {
    ui::Toplevel* m = open();
    ASSERT_NE(m, nullptr);
    const std::string pop = m->path();
    EXPECT_EQ(m->parent(), window.get());
    EXPECT_EQ(popups()._popup.path, pop);
    EXPECT_TRUE(popups()._popup_click_bound);
    EXPECT_EQ(tk({"wm", "overrideredirect", pop}), "1");
    EXPECT_EQ(tk({"wm", "attributes", pop, "-topmost"}), "1");
    EXPECT_EQ(tk({pop, "cget", "-background"}), look._border());
    // The keyboard goes to the menu itself when it opens, which is how Escape can reach it without
    // a click.
    EXPECT_EQ(tk({"focus"}), pop);
    // Under the button, 4 px down, as wide as asked and as high as its rows.
    EXPECT_EQ(m->root_x(), anchor->root_x());
    EXPECT_EQ(m->root_y(), anchor->root_y() + anchor->height() + 4);
    EXPECT_EQ(m->width(), 240);
    EXPECT_EQ(m->height(), m->req_height());

    ASSERT_EQ(m->children().size(), 1u);
    ui::Widget* card = m->children().front().get();
    EXPECT_EQ(card->cget("fg_color"), look._card());
    EXPECT_EQ(card->cget("corner_radius"), 0);
    // The 1 px padding on each side lets the menu's own background show around the card; that
    // strip is the visible border.
    EXPECT_EQ(
        tk({"pack", "info", card->path()}),
        "-in " + pop +
            " -anchor center -expand 1 -fill both -ipadx 0 -ipady 0 -padx 1 -pady 1 -side top");
    const auto p = parts(m);
    ASSERT_EQ(p.size(), 5u);  // three rows, a line, the bottom margin
    struct Row {
        size_t index;
        std::string text;
        bool icon;
    };
    // Index 2 is left out because it is the line. The two leading spaces stand only before a text
    // that has an icon in front of it.
    for (const Row& r :
         {Row{0, "  Satış", true}, Row{1, "  Ayarlar", true}, Row{3, "Çıxış", false}}) {
        SCOPED_TRACE(r.text);
        auto* b = row_button(m, r.index);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->cget("text"), r.text);
        EXPECT_EQ(!b->cget("image").is_null(), r.icon);
        // The `width` option is the asked width less the margins, 240 - 12 = 228. The button as
        // laid out is narrower: the card is 240 - 2 = 238 inside the border, and 238 - 12 = 226.
        const std::vector<std::pair<std::string, Record>> options = {{"height", 36},
                                                                     {"corner_radius", 8},
                                                                     {"font", Record{{"size", 13}}},
                                                                     {"fg_color", "transparent"},
                                                                     {"hover_color", look._bg()},
                                                                     {"text_color", look._text()},
                                                                     {"width", 228},
                                                                     {"anchor", "w"},
                                                                     {"compound", "left"}};
        for (const auto& [key, want] : options) EXPECT_EQ(b->cget(key), want) << key;
        EXPECT_EQ(b->width(), card->width() - 12);  // across the card, 6 px from each side
    }
    ui::Widget* line = p[2];
    EXPECT_EQ(line->cget("fg_color"), look._border());
    EXPECT_EQ(line->height(), 1);
    EXPECT_EQ(tk({"pack", "info", line->path()}),
              "-in " + card->path() +
                  " -anchor center -expand 0 -fill x -ipadx 0 -ipady 0 -padx 8 -pady 4 -side top");
    EXPECT_EQ(p[4]->height(), 6);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PopupMenuTest, IconKindsThatDrawNothingAndEmptyMenus) {
    // An icon kind without a picture gives a row without icon and without the two spaces.
    auto* m = popups()._popup_menu(anchor, Items{PopupItem{"Naməlum", [] {}, "no-such-icon-kind"}});
    loop::settle();
    auto* b = row_button(m, 0);
    ASSERT_NE(b, nullptr);
    // Both outcomes pass; what is held fast is that image and spaces go together, so a row never
    // has one without the other.
    if (b->cget("image").is_null())
        EXPECT_EQ(b->cget("text"), "Naməlum");
    else
        EXPECT_EQ(b->cget("text"), "  Naməlum");
    // No items: only the bottom margin inside the 1 px border.
    m = popups()._popup_menu(anchor, Items{});
    loop::settle();
    ASSERT_EQ(parts(m).size(), 1u);
    EXPECT_EQ(m->height(), 6 + 2);
}

TEST_F(PopupMenuTest, ChoosingARowClosesTheMenuBeforeItsCommandRuns) {
    ui::Toplevel* m = open();
    const std::string pop = m->path();
    // A second menu whose row notes whether its menu had gone when the row's command ran.
    bool gone_first = false;
    // The command holds `second` by reference. It is still empty when the menu is made and is
    // filled in below, before the release that runs the command.
    std::string second;
    m = popups()._popup_menu(
        anchor, Items{PopupItem{"Ayarlar",
                                [&] {
                                    // Three things must hold while the command runs: the kit finds
                                    // no window, its record is empty, and Tk no longer shows the
                                    // window. The answer "0" also means that the window still
                                    // exists, only hidden; it is destroyed later, as the check
                                    // after `settle()` shows.
                                    gone_first = popups()._popup_window() == nullptr &&
                                                 !popups()._popup.page &&
                                                 tk({"winfo", "ismapped", second}) == "0";
                                    chosen.push_back("Ayarlar");
                                },
                                ""}});
    loop::settle();
    EXPECT_FALSE(exists(pop));  // the first menu went when the second opened
    second = m->path();
    press(row_button(m, 0)->path(), 10, 10);
    // The wait is longer than the delay of a closing, so a menu still open here shows that the
    // press on its row scheduled none.
    wait(20);
    ASSERT_TRUE(is_open());
    release(row_button(m, 0)->path(), 10, 10);
    EXPECT_EQ(chosen, std::vector<std::string>{"Ayarlar"});
    EXPECT_TRUE(gone_first);
    loop::settle();
    EXPECT_FALSE(exists(second));
    // A later press anywhere does nothing.
    click(other->path());
    wait(10);
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(PopupMenuTest, EscapeClosesAndGivesTheKeyboardBack) {
    auto* field = row->make<ui::Entry>(Record{{"width", 160}});
    field->pack(Record{{"side", "left"}});
    loop::settle();
    // The field needs the focus before the menu opens, since that is the widget the kit has to
    // give it back to.
    field->focus_force();
    loop::settle();
    for (const bool in_row : {false, true}) {
        SCOPED_TRACE(in_row ? "focus on a row" : "focus on the menu");
        ui::Toplevel* m = open();
        const std::string pop = m->path();
        const std::string target = in_row ? row_button(m, 0)->path() : pop;
        // Tk hands key events to the window that has the focus, so the focus is moved to the
        // target before the key is sent.
        loop::give_focus(target);
        tk({"event", "generate", target, "<KeyPress>", "-keysym", "Escape"});
        loop::settle();
        EXPECT_FALSE(is_open());
        EXPECT_FALSE(exists(pop));
        // The focus is compared with `entry_path()`, the inner Tk entry, because that is the
        // window that holds the keyboard, not the themed widget around it.
        EXPECT_EQ(tk({"focus"}), field->entry_path());
        click(other->path());
        wait(10);
    }
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PopupMenuTest, APressOutsideClosesItAMillisecondLaterAndAPressOnItDoesNot) {
    auto* dialog = window->make<ui::Toplevel>();
    dialog->geometry("200x120+600+300");
    auto* dialog_label = dialog->make<ui::Label>(Record{{"text", "Dialoq"}});
    dialog_label->pack();
    wait(30);
    struct Case {
        const char* where;
        // A function rather than a path, because each round opens a new menu and the paths of its
        // parts are known only then.
        std::function<std::string(ui::Toplevel*)> target;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"the menu window", [](ui::Toplevel* m) { return m->path(); }, false},
        {"its card", [](ui::Toplevel* m) { return m->children().front()->path(); }, false},
        {"a row (the press only)", [this](ui::Toplevel* m) { return row_button(m, 0)->path(); },
         false},
        {"a line", [this](ui::Toplevel* m) { return parts(m)[2]->path(); }, false},
        {"another widget of the main window", [this](ui::Toplevel*) { return other->path(); },
         true},
        {"the main window", [](ui::Toplevel*) { return std::string("."); }, true},
        {"another window of the program", [&](ui::Toplevel*) { return dialog_label->path(); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ui::Toplevel* m = open();
        const std::string pop = m->path();
        // A press without a release: it is enough to close the menu from outside, but it chooses
        // no row, so `chosen` stays empty to the end.
        press(c.target(m));
        EXPECT_TRUE(is_open());  // not at the press itself
        wait(15);
        EXPECT_EQ(is_open(), !c.closes);
        EXPECT_EQ(exists(pop), !c.closes);
        if (!c.closes) {
            // A menu that stayed open is closed by hand. Otherwise the next `open()` would begin
            // with a press outside it, and the round would not start from a closed state.
            popups()._popup_close(popups()._popup);
            loop::settle();
            EXPECT_FALSE(exists(pop));
        }
    }
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PopupMenuTest, APathThatOnlyStartsLikeTheMenusIsOutside) {
    ui::Toplevel* m = open();
    // A window of the program whose name begins with the menu's name, as text only.
    const std::string look_alike = m->path() + "7";
    tk({"frame", look_alike, "-width", 40, "-height", 20});
    tk({"place", look_alike, "-x", 500, "-y", 400});
    loop::settle();
    press(look_alike);
    wait(15);
    EXPECT_FALSE(is_open());
    // The frame was made in Tk directly and no widget object owns it, so it is removed by hand.
    tk({"destroy", look_alike});
}

TEST_F(PopupMenuTest, APressOnItsButtonClosesItAndTheReleaseOpensItAgain) {
    ui::Toplevel* m = open();
    const std::string first = m->path();
    // The button is not part of the menu, so its press counts as one outside. The wait lets the
    // closing finish before the release runs the button's command, which opens a new menu.
    press(anchor->path(), 10, 10);
    wait(15);
    EXPECT_FALSE(is_open());
    release(anchor->path(), 10, 10);
    loop::settle();
    ASSERT_TRUE(is_open());
    // The new menu has a path of its own; the old path can therefore still be asked for to show
    // that the first one is gone.
    EXPECT_NE(popups()._popup.path, first);
    EXPECT_FALSE(exists(first));
}

TEST_F(PopupMenuTest, AnotherMenuClosesTheFirstAndALateCloserLeavesItAlone) {
    ui::Toplevel* first = open();
    const std::string first_path = first->path();
    // The press outside schedules the first menu's closing; a second menu opens before it.
    press(other->path());
    // Opened directly, with no wait after the press, so the first menu's closing is still pending.
    // It comes due during the wait below and must not touch the second menu.
    ui::Toplevel* second = popups()._popup_menu(other, items(), 230);
    const std::string second_path = second->path();
    wait(20);
    EXPECT_FALSE(exists(first_path));
    ASSERT_TRUE(is_open());
    EXPECT_EQ(popups()._popup.path, second_path);
    EXPECT_EQ(second->width(), 230);
    int menus = 0;
    // Each cast that succeeds adds 1. This counts the window's own objects, so it also shows that
    // the first menu's object went, not just its Tk window.
    for (const auto& child : window->children())
        menus += dynamic_cast<ui::Toplevel*>(child.get()) != nullptr;
    EXPECT_EQ(menus, 1);
}

TEST_F(PopupMenuTest, AMenuDestroyedElsewhereIsForgottenAtTheNextPress) {
    // No menu yet: presses go on as ever.
    click(other->path());
    wait(10);
    for (const bool by_tk : {false, true}) {
        SCOPED_TRACE(by_tk ? "destroyed in Tk" : "its object ended");
        ui::Toplevel* m = open();
        const std::string pop = m->path();
        // Two ways to lose the menu behind the kit's back: only the Tk window is destroyed, or the
        // object is ended. In both the record stays set until a press makes the kit look again.
        if (by_tk)
            tk({"destroy", pop});
        else
            m->destroy();
        loop::settle();
        ASSERT_TRUE(popups()._popup.page);  // not known yet
        click(other->path());
        wait(10);
        EXPECT_FALSE(popups()._popup.page);
        EXPECT_FALSE(is_open());
    }
    // Clearing the window (a logout) takes an open menu with it.
    open();
    clear_window();
    loop::settle();
    // The press goes to the main window itself, because the clearing also ended `anchor` and
    // `other`.
    press(".");
    wait(10);
    EXPECT_FALSE(popups()._popup.page);
}

TEST_F(PopupMenuTest, ARowCommandMayWaitEndTheWindowsContentsOrFail) {
    std::vector<std::string> errors;
    // Exceptions thrown in callbacks arrive here as text, so the test can count them and go on
    // after the failing command.
    ui::Tk::get().set_error_report([&](const ui::CallbackError& e) { errors.push_back(e.what); });
    struct Case {
        const char* what;
        std::function<void()> command;
        // The number of errors collected up to and including this case, since `errors` is not
        // emptied between rounds. A case added after the throwing one would have to expect 1 as
        // well.
        size_t errors;
    };
    const std::vector<Case> cases = {
        // A modal dialog runs the event loop inside the command: the menu's widgets stay
        // until the command is over.
        {"waits", [this] { wait(60); }, 0},
        {"clears the window", [this] { clear_window(); }, 0},
        {"throws", [] { throw std::runtime_error("sınaq xətası"); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* m = popups()._popup_menu(anchor, Items{PopupItem{"Sətir", c.command, ""}});
        loop::settle();
        const std::string pop = m->path();
        click(row_button(m, 0)->path(), 10, 10);
        wait(40);
        EXPECT_FALSE(is_open());
        EXPECT_FALSE(exists(pop));
        EXPECT_EQ(errors.size(), c.errors);
        // Only the case that clears the window goes past this line. The new `row` and `anchor`
        // serve the next round; `other` is not made again, so no later case may use it.
        if (!window->children().empty()) continue;
        // The window was cleared: a row for the next case.
        row = window->make<ui::Frame>();
        row->pack();
        anchor = row->make<ui::Button>(Record{{"text", "Menyu"}});
        anchor->pack();
        loop::settle();
    }
    EXPECT_EQ(errors, std::vector<std::string>{"sınaq xətası"});
    // The one error is intended, and the fixture is told to expect it.
    expected_errors = 1;
}

TEST_F(PopupMenuTest, TheMenuStaysOnTheScreen) {
    const int screen_w = 1600, screen_h = 1000;  // the test display
    struct Case {
        const char* where;
        std::string geometry;
        double scaling;
    };
    const std::vector<Case> cases = {
        {"top left", "900x600+0+0", 1.0},
        {"near the right edge: moved left", "300x200+1450+100", 1.0},
        {"near the bottom: above the button", "900x200+0+880", 1.0},
        {"at 150 %: wider, the right edge limit too", "300x200+1450+100", 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        window->set_scaling(c.scaling);
        window->geometry(c.geometry);
        wait(30);
        ui::Toplevel* m = open();
        // The asked width grows with the scaling, 240 * 1.5 = 360, while the 4 px gap and the
        // distances to the screen's edges below stay as they are.
        const int w = static_cast<int>(240 * c.scaling), h = m->height();
        // The left edge follows the button up to 1600 - 240 - 8 = 1352, so for a window at 1450
        // the menu is moved left to 1352. At 150 % the limit is 1600 - 360 - 8 = 1232.
        int x = std::max(0, std::min(anchor->root_x(), screen_w - w - 8));
        int y = anchor->root_y() + anchor->height() + 4;
        // The lowest 48 px are kept free, so a menu that would end below 952 goes above the
        // button. With the window at 880 and a button 40 high it would start at 924 or lower, and
        // three rows of 36 do not fit.
        if (y + h > screen_h - 48) y = std::max(8, anchor->root_y() - h - 4);
        EXPECT_EQ(m->width(), w);
        EXPECT_NEAR(h, m->req_height(), 1);
        EXPECT_EQ(m->root_x(), x);
        EXPECT_EQ(m->root_y(), y);
        EXPECT_LE(m->root_x() + w, screen_w - 8);
        EXPECT_LE(m->root_y() + h, screen_h);
        popups()._popup_close(popups()._popup);
        loop::settle();
    }
}

// Picture-only: nothing is checked, the pictures are for a person to look at.
using PopupMenuPictures = PopupMenuTest;

// The alias gives these tests a suite name of their own on the same fixture, so a test filter can
// pick them or leave them out.
TEST_F(PopupMenuPictures, AnOpenMenu) {
    for (const std::string mode : {"light", "dark"}) {
        SCOPED_TRACE(mode);
        // The mode is set first because the `look` colours used below are read anew in each round
        // and have to be those of this mode.
        ui::set_appearance_mode(mode);
        window->configure(Record{{"fg_color", look._bg()}});
        row->configure(Record{{"fg_color", look._bg()}});
        row->redraw_tree();  // its labels show the new fill behind them
        ui::Toplevel* m = open();
        // The pointer is moved onto the second row so that the picture also shows the hover
        // colour.
        pointer_to(row_button(m, 1)->root_x() + 40,
                   row_button(m, 1)->root_y() + 10);  // hover on a row
        screenshot("popup_menu_" + mode);
        popups()._popup_close(popups()._popup);
        loop::settle();
    }
}

// The window's own menus go through the window's kits, and clearing the window for a
// logout takes an open one with it.
class WindowPopupMenuTest : public kit_testing::WidgetKitTest {
  protected:
    // The same walk as in `PopupMenuTest`, repeated because this fixture has another base class.
    std::vector<ui::Widget*> parts(ui::Toplevel* m) {
        std::vector<ui::Widget*> out;
        for (const auto& child : m->children().front()->children()) out.push_back(child.get());
        return out;
    }
    ui::Button* row_button(ui::Toplevel* m, size_t i) {
        return dynamic_cast<ui::Button*>(parts(m).at(i));
    }
    // Asks the kits that belong to the window, since those open the menus tested here.
    bool is_open() { return window->kits().popups()._popup_window() != nullptr; }
};

TEST_F(WindowPopupMenuTest, TheUserChipOpensTheUserMenu) {
    window->set_signed_in_user(Record{{"username", "aysel"}, {"full_name", "Aysel Quliyeva"}});
    ui::Widget* chip = window->bars()._user_chip(row);
    chip->pack(Record{{"side", "right"}});
    loop::settle();
    click(chip->path(), 10, 10);
    ui::Toplevel* m = window->kits().popups()._popup_window();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->width(), 250);
    EXPECT_EQ(m->root_y(), chip->root_y() + chip->height() + 4);
    const auto p = parts(m);
    // The parts include the bottom margin and any line, so six parts are fewer than six rows; the
    // exit row is at index 4.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(row_button(m, 0)->cget("text"), "🌙  Tünd tema");
    EXPECT_EQ(row_button(m, 1)->cget("text"), "⬛  Bütöv ekran");
    EXPECT_EQ(row_button(m, 2)->cget("text"), "—  Kiçilt");
    EXPECT_EQ(row_button(m, 4)->cget("text"), "🚪  Çıxış");
    tk({"event", "generate", m->path(), "<KeyPress>", "-keysym", "Escape"});
    loop::settle();
    EXPECT_FALSE(is_open());

    // An administrator's menu, as it opens under the chip.
    varokan::testing::set_user_field(*window, "role", "Admin");
    // The chip is the same one as before and was not rebuilt after the role changed, so the longer
    // menu shows that the rows are made from the user's data at the click.
    click(chip->path(), 10, 10);
    m = window->kits().popups()._popup_window();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(parts(m).size(), 9u);
    EXPECT_EQ(row_button(m, 4)->cget("text"), "🔑  Şifrəmi dəyiş");
    EXPECT_EQ(row_button(m, 5)->cget("text"), "💾  Nüsxə al");
    screenshot("user_menu_admin");
    window->kits().popups()._popup_close(window->kits().popups()._popup);
    loop::settle();
}

TEST_F(WindowPopupMenuTest, ResettingTheWindowTakesAnOpenMenuWithIt) {
    auto* anchor = row->make<ui::Button>(Record{{"text", "Menyu"}});
    anchor->pack();
    loop::settle();
    // The reference is used again after the reset, so this test also relies on the window keeping
    // the same menu kit through it.
    PopupMenus& popups = window->kits().popups();
    popups._popup_menu(anchor, {PopupItem{"Sətir", [] {}, ""}});
    loop::settle();
    ASSERT_TRUE(is_open());
    window->_reset_window();
    loop::settle();
    // The reset alone does not empty the record; the kit notices that its menu has gone at the
    // next press, here on the main window, which is still there.
    press(".");
    wait(10);
    EXPECT_FALSE(popups._popup.page);
    EXPECT_FALSE(is_open());
}

}  // namespace
}  // namespace varokan::app
