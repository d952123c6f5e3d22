// The shifts screen on the window: the current-shift card with and without an open shift,
// its figures and X report, other users' open shifts for administrators, the fiscal button
// and the closed-shift table with its Z reports.
#include "tests/app/screens/shifts/shifts_fixture.h"

#include "app/look/colors.h"
#include "app/screens/fiscal/fiscal_panel.h"
#include "app/screens/shift_report/shift_report_window.h"
#include "tests/app/event_loop.h"

namespace varokan::app::shifts_test {
namespace {

using ShiftsScreenTest = ShiftsTest;

// With no closed shifts the table is not built at all, so closed_table() is null here and
// table_rows() must not be called.
TEST_F(ShiftsScreenTest, WithoutAnOpenShiftTheCardOffersOnlyTheOpening) {
    open_shifts();
    EXPECT_TRUE(shows("Növbələr"));
    EXPECT_TRUE(shows("⚪  Hazırda açıq növbəniz yoxdur"));
    EXPECT_NE(button("▶  Növbə aç"), nullptr);
    EXPECT_EQ(button("📄  X hesabat"), nullptr);
    EXPECT_EQ(button("⏹  Növbəni bağla (Z hesabat)"), nullptr);
    EXPECT_TRUE(shows("Hələ bağlanmış növbə yoxdur"));
    EXPECT_EQ(screen().closed_table(), nullptr);
    EXPECT_FALSE(shows("İki klik və ya Enter — Z hesabatı"));
    EXPECT_FALSE(shows("Digər açıq növbələr"));
    loop::wait(250);
    loop::screenshot("shifts_no_open_shift", window->path());
}

// Both passes share one window and store. The administrator's default views lead on to the till;
// the second pass takes that view away, and the user stays on the shifts page.
TEST_F(ShiftsScreenTest, TheOpeningGoesOnToTheTillOrBackHereAsTheUserMayOpen) {
    for (const bool till : {true, false}) {
        SCOPED_TRACE(till);
        if (!till) {
            // The first pass left admin1's shift open, and the opening button is offered only
            // without one, so it is closed directly in the store.
            store().close_shift(store().open_shift_for("admin1")["id"], 0.0);
            window->allowed = {"shifts", "history"};
        }
        open_shifts();
        press("▶  Növbə aç");
        open_from_panel("50,5");
        const Record shift = store().open_shift_for("admin1");
        ASSERT_TRUE(shift.is_object());
        EXPECT_DOUBLE_EQ(number_of(shift["opening_cash"]), 50.5);
        EXPECT_EQ(window->current_view, till ? "pos" : "shifts");
    }
}

// The turnover is 30 + 12 = 42.00. The drawer should hold 20 opening cash + 30 cash sale + 50 paid
// in - 12.50 expense = 87.50; the card sale of 12 does not count towards it.
TEST_F(ShiftsScreenTest, TheOpenShiftShowsItsRunningFiguresAndCashLine) {
    // The duration runs up to the present moment, so the clock is fixed: from 08:00:00 to 10:05:59
    // the next day is 26 h 5 min. TearDown releases the clock again.
    set_fake_now(local_time(2026, 3, 2, 10, 5, 59));
    const Record shift = store().open_shift("admin1", "Administrator", 20.0, nullptr, "2026-03-01T08:00:00");
    const std::string id = text_of(shift["id"]);
    sell(id, 30.0);
    sell(id, 12.0, "Kart");
    // Two payments in, so that the cash line has to show both their sum, 50.00, and their count,
    // 2.
    store().add_cash_in(id, 30.0);
    store().add_cash_in(id, 20.0);
    store().add_expense("Xərc", 12.5, "Nəğd", "", "Administrator", "admin1", nullptr, "", id);
    open_shifts();
    EXPECT_TRUE(shows("●  Cari növbə — Administrator"));
    EXPECT_TRUE(shows("Açılıb: 01.03 08:00  •  26 saat 5 dəq"));
    for (const char* text : {"📄  Satış", "2", "💰  Dövriyyə", "42.00 ₼", "💵  Kassada olmalı",
                             "87.50 ₼", "↩  Qaytarma", "0.00 ₼"})
        EXPECT_TRUE(shows(text)) << text;
    EXPECT_TRUE(shows("＋ Kassaya mədaxil: 50.00 ₼ (2 dəfə)     −  Kassadan ödəniş: 12.50 ₼"));
    loop::wait(250);
    loop::screenshot("shifts_open_shift", window->path());

    press("📄  X hesabat");
    ASSERT_EQ(window->reports.size(), 1u);
    EXPECT_FALSE(window->reports[0].final);
    EXPECT_EQ(window->reports[0].shift["id"], id);
    // Nothing is sold between the press and this check, so summing the shift again must give the
    // same record the report received.
    EXPECT_EQ(window->reports[0].summ, store().shift_summary(shift));
}

// Sales of 42 less returns of 12 + 5 = 17 leave a turnover of 25.00. The drawer holds 20 + 30 - 5
// = 45.00, since the card refund takes no cash out. One sale is left in the count: neither the
// refunded one nor the loaf with its negative quantity is in it.
TEST_F(ShiftsScreenTest, AReturnWithoutAReceiptIsAReturnInTheTilesAndTheXReport) {
    set_fake_now(local_time(2026, 3, 2, 10, 5, 59));
    const Record shift = store().open_shift("admin1", "Administrator", 20.0, nullptr, "2026-03-02T08:00:00");
    const std::string id = text_of(shift["id"]);
    sell(id, 30.0);
    const Record card = sell(id, 12.0, "Kart");
    ASSERT_TRUE(store().refund_sale(card["id"], "Administrator", "", id));
    // A loaf brought back without its receipt, paid back in cash, as F9 stores it.
    store().add_sale(Record::array({Record{{"name", "Çörək"}, {"price", 5.0}, {"quantity", -1}}}), -5.0,
                     "Nəğd", "Administrator", "admin1", id,
                     Record{{"subtotal", -5.0}, {"cash_part", -5.0}, {"card_part", 0}});
    open_shifts();
    for (const char* text : {"📄  Satış", "1", "💰  Dövriyyə", "25.00 ₼", "💵  Kassada olmalı", "45.00 ₼",
                             "↩  Qaytarma", "17.00 ₼"})
        EXPECT_TRUE(shows(text)) << text;

    press("📄  X hesabat");
    ShiftReportWindow* x = nullptr;
    // The report window may come up some turns of the event loop after the press, so the loop runs
    // until a ShiftReportWindow is found under the main window.
    ASSERT_TRUE(run_until([&] {
        const auto open = varokan::testing::widgets_under<ShiftReportWindow>(window.get());
        x = open.empty() ? nullptr : open.front();
        return x != nullptr;
    }));
    Texts shown;
    for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(x)) shown.push_back(l->cget("text").get<std::string>());
    for (const char* text : {"1 satış · qaytarma 2 (\u221217.00 ₼)", "Qaytarma (2)"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    loop::wait(300);
    loop::screenshot("shift_x_report_with_return", x->path());
    x->close();
    loop::settle();
}

TEST_F(ShiftsScreenTest, AnOpenShiftWithoutCashMovesHasNoCashLine) {
    store().open_shift("admin1", "Administrator", 0.0);
    open_shifts();
    for (const std::string& t : texts()) EXPECT_EQ(t.find("Kassaya mədaxil"), std::string::npos) << t;
}

// The administrator has a shift open as well, so the username in the noted report proves that the
// button in the other user's row opened that user's shift and not the administrator's own.
TEST_F(ShiftsScreenTest, AdministratorsSeeOtherUsersOpenShiftsWithTheirReportsAndClosing) {
    // The store acts for nobody while shifts of two users are set up, and for the administrator
    // again before the screen is opened.
    db().set_actor("", "");
    const Record other = store().open_shift("kassir1", "Kassir Bir", 10.0, nullptr, "2026-03-01T09:30:00");
    sell(text_of(other["id"]), 7.5);
    store().open_shift("admin1", "Administrator", 0.0);
    db().set_actor("admin1", "Administrator");
    open_shifts();
    EXPECT_TRUE(shows("Digər açıq növbələr"));
    EXPECT_TRUE(shows("●  Kassir Bir  •  açılıb 01.03 09:30  •  1 satış, 7.50 ₼"));
    // This is the short button of the other shift's row. press() compares whole texts, so it does
    // not hit "📄  X hesabat" on the administrator's own card.
    press("📄 X");
    ASSERT_EQ(window->reports.size(), 1u);
    EXPECT_EQ(window->reports[0].shift["username"], "kassir1");
    EXPECT_FALSE(window->reports[0].final);
    EXPECT_NE(button("⏹  Bağla"), nullptr);
}

// The user's own shift belongs to the card above and must not bring up the section for others.
TEST_F(ShiftsScreenTest, AnAdministratorAloneOnShiftSeesNoOtherShiftsSection) {
    store().open_shift("admin1", "Administrator", 0.0);
    open_shifts();
    EXPECT_FALSE(shows("Digər açıq növbələr"));
}

// closed_shift() sets no full name, so the rows are told apart by their sales counts: 3 for
// admin1, 4 for kassir1. The single row with "4" is the cashier's own.
TEST_F(ShiftsScreenTest, ACashierSeesNeitherOtherOpenShiftsNorOtherUsersClosedShifts) {
    db().set_actor("", "");
    store().open_shift("admin1", "Administrator", 0.0);
    closed_shift("a1", Record{{"sales_count", 3}, {"total", 10}}, "2026-03-01T08:00:00", "admin1");
    closed_shift("k1", Record{{"sales_count", 4}, {"total", 20}}, "2026-03-02T08:00:00", "kassir1");
    // Signing in comes after the setup because it also makes the store act for the cashier.
    sign_in("kassir1", "Kassir", "Kassir Bir");
    open_shifts();
    EXPECT_FALSE(shows("Digər açıq növbələr"));
    ASSERT_EQ(table_rows().size(), 1u);
    EXPECT_EQ(table_rows()[0][3], "4");
}

// The page is opened anew after each change and the button looked up again, because pages from
// earlier openings are removed a little later and their pointers must not be kept.
TEST_F(ShiftsScreenTest, FiscalButtonShowsOnlyWithTheRegisterAndCountsUnsentReceipts) {
    open_shifts();
    EXPECT_EQ(button("🗎  Vergi kassası  ·  ✓ hamısı göndərilib"), nullptr);
    window->fiscal = true;
    open_shifts();
    ui::Button* all_sent = button("🗎  Vergi kassası  ·  ✓ hamısı göndərilib");
    ASSERT_NE(all_sent, nullptr);
    // With nothing unsent the button blends in with the card; red is kept for waiting receipts.
    EXPECT_EQ(all_sent->cget("fg_color"), window->_card());
    unsent_receipts(3);
    open_shifts();
    ui::Button* waiting = button("🗎  Vergi kassası  ·  ⚠ 3 çek göndərilməyib");
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->cget("fg_color"), COLOR_RED);
    EXPECT_EQ(waiting->cget("text_color"), "#fff");
}

TEST_F(ShiftsScreenTest, FiscalButtonOpensTheFiscalPanel) {
    window->fiscal = true;
    unsent_receipts(2);
    open_shifts();
    ui::Button* waiting = button("🗎  Vergi kassası  ·  ⚠ 2 çek göndərilməyib");
    ASSERT_NE(waiting, nullptr);
    waiting->invoke();
    loop::settle();
    std::vector<FiscalPanel*> panels;
    // The panel is looked for among the window's direct children, not under the shifts page, and
    // exactly one must have opened.
    for (const auto& child : window->children())
        if (auto* p = dynamic_cast<FiscalPanel*>(child.get())) panels.push_back(p);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(text_of(panels[0]->status->cget("text")), "⚠ Göndərilməmiş çek: 2");
    EXPECT_EQ(panels[0]->rows.size(), 2u);
}

// The shifts share one closing time, so the expected order s3, s2, s1, s4 comes from the opening
// times, newest first.
TEST_F(ShiftsScreenTest, ClosedShiftsListTheirStoredFiguresAndDifferences) {
    closed_shift("s1", Record{{"sales_count", 12}, {"total", 345.5}, {"difference", 0.004}}, "2026-03-01T08:00:00");
    closed_shift("s2", Record{{"sales_count", 3}, {"total", 20}, {"difference", -2.5}}, "2026-03-02T08:00:00");
    closed_shift("s3", Record{{"sales_count", 1}, {"total", 5}, {"difference", 1234.5}}, "2026-03-03T08:00:00");
    // A closed shift without a stored summary is still listed, with zero figures and no
    // difference.
    closed_shift("s4", nullptr, "2026-02-28T08:00:00");
    open_shifts();
    const std::vector<Texts> rows = table_rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Texts{"03.03 08:00", "01.03 20:00", "Kassir Bir", "1", "5.00 ₼", "+1,234.50 ₼", "📄 bax"}));
    EXPECT_EQ(rows[1][5], "-2.50 ₼");
    EXPECT_EQ(rows[2][5], "0.00 ₼");
    EXPECT_EQ(rows[2][4], "345.50 ₼");
    EXPECT_EQ(rows[3], (Texts{"28.02 08:00", "01.03 20:00", "Kassir Bir", "0", "0.00 ₼", "0.00 ₼", "📄 bax"}));
    ListTable* t = screen().closed_table();
    // Tk returns the row's tags as one list in a string, so each tag is searched for inside it.
    EXPECT_NE(tk({t->path(), "item", "s3", "-tags"}).find("plus"), std::string::npos);
    EXPECT_NE(tk({t->path(), "item", "s2", "-tags"}).find("minus"), std::string::npos);
    EXPECT_EQ(tk({t->path(), "item", "s1", "-tags"}).find("plus"), std::string::npos);
    EXPECT_EQ(tk({t->path(), "item", "s1", "-tags"}).find("minus"), std::string::npos);
    // The table is as high as its rows while they are few: four shifts, height 4.
    EXPECT_EQ(tk({t->path(), "cget", "-height"}), "4");
    EXPECT_TRUE(shows("İki klik və ya Enter — Z hesabatı"));
    loop::wait(250);
    loop::screenshot("shifts_closed_list", window->path());
}

// Each shift's sales count is its index, so the cells show which ones were kept: of 0 to 149 the
// newest hundred are 149 down to 50.
TEST_F(ShiftsScreenTest, TheTableIsAtMostFourteenRowsHighAndListsTheNewestHundred) {
    for (int i = 0; i < 150; ++i) {
        char at[32];
        // One shift an hour: i = 149 gives day 1 + 149 / 24 = 7 and hour 149 % 24 = 5. The zero
        // padding keeps the order of the texts the same as the order in time.
        std::snprintf(at, sizeof at, "2026-01-%02dT%02d:00:00", 1 + i / 24, i % 24);
        closed_shift("s" + std::to_string(i), Record{{"sales_count", i}}, at);
    }
    open_shifts();
    const std::vector<Texts> rows = table_rows();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.front()[3], "149");
    EXPECT_EQ(rows.back()[3], "50");
    // The height stops at 14 although a hundred rows are listed.
    EXPECT_EQ(tk({screen().closed_table()->path(), "cget", "-height"}), "14");
}

// The store holds no sales for s1, so figures worked out afresh could not give a total of 10. An
// equal summary proves that the stored one is shown.
TEST_F(ShiftsScreenTest, DoubleClickOrEnterOpensTheZReportWithTheStoredSummary) {
    const Record stored{{"sales_count", 2}, {"total", 10}, {"expected_cash", 10}, {"counted_cash", 10},
                        {"difference", 0}, {"to_safe", 8}};
    closed_shift("s1", stored);
    open_shifts();
    ListTable* t = screen().closed_table();
    ASSERT_NE(t, nullptr);
    // Tk delivers key events to the widget with the focus, so the table needs it before Enter is
    // generated.
    loop::give_focus(t->path());
    tk({"event", "generate", t->path(), "<Return>"});
    loop::settle();
    EXPECT_TRUE(window->reports.empty()) << "nothing selected: nothing opens";
    // The rows carry the shift ids as their item ids, so selecting "s1" selects that shift.
    t->select_only("s1");
    loop::give_focus(t->path());
    tk({"event", "generate", t->path(), "<Return>"});
    loop::settle();
    ASSERT_EQ(window->reports.size(), 1u);
    // final is true for the Z report of a closed shift and false for the X report of an open one.
    EXPECT_TRUE(window->reports[0].final);
    EXPECT_EQ(window->reports[0].summ, stored);
    EXPECT_EQ(window->reports[0].shift["id"], "s1");
}

}  // namespace
}  // namespace varokan::app::shifts_test
