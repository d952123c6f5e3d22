// The shift-opening panel: its card, the opening cash as typed (a comma, nothing, blanks),
// the error line, Enter, an already open shift, the till-mode bar and the fiscal day.
#include "tests/app/screens/shifts/shifts_fixture.h"

#include "app/look/colors.h"
#include "tests/app/event_loop.h"

namespace varokan::app::shifts_test {
namespace {

// Works the opening panel through its widgets: a test shows the panel, types an amount, presses
// the button or Enter, and then looks at the store, the current view and the dialogs. The helpers
// look the widgets up again on each call, so they follow the page that stands now after a redraw.
// Opening a shift leaves the panel, while a refused amount keeps it with its error line.
class ShiftOpening : public ShiftsTest {
  protected:
    void show_panel(const std::string& after = "shifts") {
        window->_show_open_shift_panel(after);
        loop::settle();
    }
    ui::Widget* panel() { return page_now(); }
    ui::Entry* entry() { return varokan::testing::widgets_under<ui::Entry>(panel()).front(); }
    // The line is recognised by its red colour, not by its text, so it is found even while empty;
    // nullptr means no red label stands on the page.
    ui::Label* error_line() {
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(panel()))
            if (l->cget("text_color") == COLOR_RED) return l;
        return nullptr;
    }
    void type(const std::string& text) {
        // Clearing first makes the typed text replace what the entry held.
        entry()->erase("0", "end");
        if (!text.empty()) entry()->insert("0", text);
    }
    void press_open() {
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(panel()))
            if (b->cget("text") == "▶  Növbəni aç") b->invoke();
        loop::settle();
    }
    Records own_shifts() { return store().list_shifts(nullptr, "admin1", 100); }
};

TEST_F(ShiftOpening, ThePanelAsksForTheOpeningCashWithTheFocusInItsEntry) {
    show_panel();
    Texts texts;
    for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(panel()))
        texts.push_back(l->cget("text").get<std::string>());
    // The last, empty text is the error line before any amount has been refused.
    EXPECT_EQ(texts, (Texts{"⏱️", "Növbə bağlıdır",
                            "Satışa başlamaq üçün növbəni açın.\nKassada olan nəğd məbləği daxil edin.", ""}));
    EXPECT_EQ(entry()->cget("placeholder_text"), "Açılış məbləği (₼), məs: 50");
    // Tk's -lastfor names the widget that last had the focus in this window, even if another
    // window has it now. The match is by prefix because the focus sits on a widget inside the
    // entry.
    EXPECT_EQ(tk({"focus", "-lastfor", window->path()}).rfind(entry()->path(), 0), 0u);
    loop::wait(250);
    loop::screenshot("shift_opening_panel", window->path());
}

TEST_F(ShiftOpening, TheTypedCashOpensTheShiftAndBadAmountsShowTheErrorLine) {
    struct Case {
        const char* typed;
        std::optional<double> opened;
    };
    // Nothing typed opens with 0, a comma is the decimal point and surrounding blanks are dropped.
    for (const Case& c : {Case{"", 0.0}, Case{"50,5", 50.5}, Case{"  50  ", 50.0}, Case{"-5", std::nullopt},
                          Case{"abc", std::nullopt}, Case{"5,5,5", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        show_panel();
        type(c.typed);
        press_open();
        const Record shift = store().open_shift_for("admin1");
        if (c.opened) {
            ASSERT_TRUE(shift.is_object());
            EXPECT_DOUBLE_EQ(number_of(shift["opening_cash"]), *c.opened);
            EXPECT_EQ(window->current_view, "shifts");
            // Closed again so that the next round starts without an open shift; otherwise the
            // refused amounts would find this one still open.
            store().close_shift(shift["id"], 0.0);
        } else {
            EXPECT_TRUE(shift.is_null());
            ASSERT_NE(error_line(), nullptr);
            EXPECT_EQ(error_line()->cget("text"), "Düzgün məbləğ daxil edin");
            EXPECT_EQ(entry()->get(), c.typed) << "the typed text stays";
        }
    }
}

TEST_F(ShiftOpening, EnterInTheEntryOpensAsTheButtonDoes) {
    show_panel("shifts");
    type("20");
    // Tk delivers key events to the widget with the focus, so the entry's inner widget gets it
    // before Return is generated.
    loop::give_focus(entry()->entry_path());
    tk({"event", "generate", entry()->entry_path(), "<Return>"});
    loop::settle();
    const Record shift = store().open_shift_for("admin1");
    ASSERT_TRUE(shift.is_object());
    EXPECT_DOUBLE_EQ(number_of(shift["opening_cash"]), 20.0);
}

TEST_F(ShiftOpening, AnOpenShiftIsHandedBackAndTheRestStillRuns) {
    store().open_shift("admin1", "Administrator", 30.0);
    show_panel("shifts");
    const int builds = window->sidebar_builds;
    // Differs from the stored 30, so an overwritten opening cash or a second shift would show.
    type("99");
    press_open();
    const Records shifts = own_shifts();
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_DOUBLE_EQ(number_of(shifts[0]["opening_cash"]), 30.0);
    EXPECT_GT(window->sidebar_builds, builds);
    EXPECT_EQ(window->current_view, "shifts");
}

TEST_F(ShiftOpening, OnlyATillOnlyUserGetsTheTillModeBarOverThePanelOfTheShiftsScreen) {
    open_shifts();
    press("▶  Növbə aç");
    EXPECT_EQ(window->times_scheduled("_kiosk_overlay"), 0);
    window->kiosk_user = true;
    // The first press only showed the panel and opened no shift, so the same button is there for
    // the second user.
    open_shifts();
    press("▶  Növbə aç");
    EXPECT_EQ(window->delay_of("_kiosk_overlay"), 20);
}

TEST_F(ShiftOpening, TheRegistersDayOpensOnlyWithTheRegisterAndAFailureIsTold) {
    show_panel();
    press_open();
    EXPECT_EQ(window->times_scheduled("_fiscal_shift"), 0);
    // Longer than the 250 ms delay of the register's call, so a late message would have appeared
    // by now.
    loop::wait(300);
    EXPECT_TRUE(dialogs->messages.empty());
    // The second half needs a new opening, and an open shift would only be handed back.
    store().close_shift(store().open_shift_for("admin1")["id"], 0.0);

    window->fiscal = true;
    show_panel();
    press_open();
    EXPECT_TRUE(store().open_shift_for("admin1").is_object()) << "the shift opens whatever the register says";
    // The register is called after a delay, so its failure is waited for, not expected at once.
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 3000));
    EXPECT_EQ(dialogs->messages[0].rfind("warning|Vergi kassası|Vergi kassasında növbə açılmadı:\n\n", 0), 0u)
        << dialogs->messages[0];
    EXPECT_EQ(window->delay_of("_fiscal_shift"), 250);
}

}  // namespace
}  // namespace varokan::app::shifts_test
