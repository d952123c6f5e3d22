// The win-back settings window on the real window: what it shows from the settings record,
// the checks of a save (all four keys or none), templates equal to the built-in ones
// stored empty, "Standart mətn", and a save refused to a user who is no administrator.
#include <gtest/gtest.h>

#include "app/fixed_tables/tables.h"
#include "app/screens/messaging/winback_panel.h"
#include "app/screens/messaging/winback_settings.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/messaging/messaging_fixture.h"
#include "tests/app/window_fixture.h"
#include "ui/entry.h"
#include "ui/textbox.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

// Opens the settings window on the fixture's main window and database, and compares what its boxes
// show with what the store holds. The tests seed meta keys, open the window, type into its boxes,
// call save() and read the four keys back through stored(). Warnings land in the fixture's
// `dialogs`, so a refusal is checked by its exact text. The order of these keys is the order of
// stored(): the two templates at 0 and 1, the percent at 2, the days at 3.
const Texts KEYS{"winback_tpl", "bonus_tpl", "winback_pct", "winback_days"};

class WinbackSettingsWindow : public varokan::testing::MessagingFixture {
  protected:
    // The tests start as an administrator because save() refuses other roles;
    // OnlyAnAdministratorSaves later changes just the role.
    void SetUp() override {
        MessagingFixture::SetUp();
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
    }
    // A test may leave its window open, as the refused save does. `last` is locked first, so a
    // window that is already gone is skipped, and closing comes before the base class takes down
    // its own part.
    void TearDown() override {
        EXPECT_EQ(ui::Tk::get().errors_reported(), 0) << "no callback failed";
        if (auto w = WinbackSettings::last.lock()) w->close();
        MessagingFixture::TearDown();
    }
    std::shared_ptr<WinbackSettings> open_window() {
        auto w = WinbackSettings::open(*window, nullptr);
        app::loop::settle();
        return w;
    }
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0", "end");
        e->insert("0", text);
    }
    // A text box counts positions as line.column, with lines from 1 and columns from 0, so its
    // start is "1.0" where an entry's is "0".
    static void type(ui::Textbox* box, const std::string& text) {
        box->erase("1.0", "end");
        box->insert("1.0", text);
    }
    Texts stored() {
        Texts out;
        for (const std::string& k : KEYS) out.push_back(text_of(db().get_meta(k, "<none>")));
        return out;
    }
};

// The percent 75 is over the limit and shows as 50; "abc" is no number and shows as the default 7.
// No winback_tpl is stored, so its box shows the built-in text.
TEST_F(WinbackSettingsWindow, ShowsTheRecordClamped) {
    db().set_meta("winback_pct", "75");
    db().set_meta("winback_days", "abc");
    db().set_meta("bonus_tpl", "Öz mətnim {ad}");
    auto w = open_window();
    EXPECT_EQ(w->pct->get(), "50");
    EXPECT_EQ(w->days->get(), "7");
    // "end-1c" leaves out the newline that a Tk text widget keeps after its last character.
    EXPECT_EQ(w->tpl->get("1.0", "end-1c"), WB_TPL);
    EXPECT_EQ(w->btpl->get("1.0", "end-1c"), "Öz mətnim {ad}");
    EXPECT_EQ(tk({"wm", "title", w->win->path()}), "Mesaj mətni və endirim");
    app::loop::screenshot("winback_settings", w->win->path());
    w->save();
    EXPECT_EQ(stored(), (Texts{"", "Öz mətnim {ad}", "50", "7"})) << "the shown values written back";
    EXPECT_EQ(w->win, nullptr) << "a successful save closes the window";
}

TEST_F(WinbackSettingsWindow, SaveChecksBothNumbersBeforeWriting) {
    const char* const NOT_NUMBERS = "warning|Endirim|Faiz və gün sayını rəqəmlə yazın.";
    const char* const RANGE = "warning|Endirim|Endirim 0–50%, müddət 1–60 gün olmalıdır.";
    // Empty boxes count as 0 percent and 7 days, but a box of blanks is refused. A decimal comma
    // is read as a point, and the percent is stored with six significant digits: 33.3333333
    // becomes 33.3333. Rows with a warning leave the two wanted values null, and the loop does not
    // read them.
    const struct {
        const char *pct, *days;
        const char* warning;  // null: saved
        const char *want_pct, *want_days;
    } cases[] = {
        {"", "", nullptr, "0", "7"},
        {"12,5", "14", nullptr, "12.5", "14"},
        {" 50 ", "60", nullptr, "50", "60"},
        {"0", "1", nullptr, "0", "1"},
        {"33.3333333", "7", nullptr, "33.3333", "7"},
        {"0.00001", "7", nullptr, "1e-05", "7"},
        {"  ", "7", NOT_NUMBERS},
        {"10", "7.5", NOT_NUMBERS},
        {"on", "7", NOT_NUMBERS},
        {"10", "yeddi", NOT_NUMBERS},
        {"1,2,3", "7", NOT_NUMBERS},
        {"50.5", "7", RANGE},
        {"-1", "7", RANGE},
        {"10", "0", RANGE},
        {"10", "61", RANGE},
    };
    for (const auto& c : cases) {
        // No row expects 9, so a 9 found afterwards proves that nothing was written, and any other
        // value that save() wrote it.
        db().set_meta("winback_pct", "9");
        db().set_meta("winback_days", "9");
        dialogs->messages.clear();
        auto w = open_window();
        type(w->pct, c.pct);
        type(w->days, c.days);
        w->save();
        if (c.warning) {
            EXPECT_EQ(dialogs->messages, Texts{c.warning}) << c.pct << " / " << c.days;
            EXPECT_EQ(stored()[2], "9");
            EXPECT_EQ(stored()[3], "9");
            ASSERT_NE(w->win, nullptr) << "the window stays open";
            EXPECT_EQ(w->pct->get(), c.pct) << "with what was typed";
            w->close();
        } else {
            EXPECT_TRUE(dialogs->messages.empty()) << c.pct << " / " << c.days;
            EXPECT_EQ(stored()[2], c.want_pct) << c.pct;
            EXPECT_EQ(stored()[3], c.want_days) << c.days;
            EXPECT_DOUBLE_EQ(_wb_cfg(*window).pct, std::stod(c.want_pct)) << "reads back as the same number";
        }
        app::loop::settle();
    }
}

// Texts are trimmed before they are compared, so the built-in text with blanks and newlines around
// it is still stored as "". The 10 and 7 are what the untouched number boxes show.
TEST_F(WinbackSettingsWindow, BuiltInTextsAreStoredEmpty) {
    const struct {
        std::string tpl, btpl;
        Texts want;
    } cases[] = {
        {"\n  " + WB_TPL + "  \n\n", BONUS_TPL + "\n", {"", "", "10", "7"}},
        {"  \n ", "", {"", "", "10", "7"}},
        {" Salam, {ad}! ", "Bonus {bonus}\n", {"Salam, {ad}!", "Bonus {bonus}", "10", "7"}},
    };
    for (const auto& c : cases) {
        auto w = open_window();
        type(w->tpl, c.tpl);
        type(w->btpl, c.btpl);
        w->save();
        EXPECT_EQ(stored(), c.want) << c.tpl;
        app::loop::settle();
    }
    // This relies on the last row of the table having left "Salam, {ad}!" in the store.
    auto w = open_window();
    EXPECT_EQ(w->tpl->get("1.0", "end-1c"), "Salam, {ad}!");
    w->reset();
    EXPECT_EQ(w->tpl->get("1.0", "end-1c"), WB_TPL);
    EXPECT_EQ(w->btpl->get("1.0", "end-1c"), BONUS_TPL);
    w->close();
    EXPECT_EQ(stored()[0], "Salam, {ad}!") << "reset and close change nothing in the store";
    auto again = open_window();
    type(again->btpl, "");
    again->save();
    EXPECT_EQ(_wb_cfg(*window).btpl, BONUS_TPL) << "an emptied box follows the built-in text";
}

TEST_F(WinbackSettingsWindow, OnlyAnAdministratorSaves) {
    db().set_meta("winback_pct", "10");
    varokan::testing::set_user_field(*window, "role", "Kassir");
    auto w = open_window();
    type(w->pct, "40");
    type(w->tpl, "Endirim {kupon}");
    w->save();
    EXPECT_EQ(dialogs->messages, Texts{"warning|Endirim|Mesaj mətnini və endirimi yalnız administrator dəyişə bilər."});
    EXPECT_EQ(stored(), (Texts{"<none>", "<none>", "10", "<none>"}));
    EXPECT_NE(w->win, nullptr);
}

TEST_F(WinbackSettingsWindow, OpensOverThePanelAndGivesItsGrabBack) {
    window->set_os(os);
    auto panel = WinbackPanel::open(*window);
    app::loop::run_for(200);
    EXPECT_EQ(ui::grab_current(), panel->win->path());
    // The second argument is the window to lie over; the other tests pass null and get no such
    // parent.
    auto w = WinbackSettings::open(*window, panel->win);
    app::loop::run_for(200);
    EXPECT_EQ(ui::grab_current(), w->win->path());
    EXPECT_EQ(tk({"wm", "transient", w->win->path()}), panel->win->path());
    w->close();
    app::loop::settle();
    EXPECT_EQ(ui::grab_current(), panel->win->path());
    panel->close();
}

}  // namespace
}  // namespace varokan::app
