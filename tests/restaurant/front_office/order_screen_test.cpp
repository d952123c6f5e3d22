// The order screen of the front office on a real window and a restaurant store in a
// temporary folder: opening an order with its lock, the redraw from the store, the guest
// count, sending, leaving and moving; what the store holds afterwards is checked in the
// database.
#include <gtest/gtest.h>

#include <string>

#include "store/clock.h"
#include "store/errors.h"
#include "tests/restaurant/front_office/order_screen_fixture.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// Drives the order screen through its keys and its handlers, then compares the widgets with the
// rows in the store. A test writes a bill with SQL, opens it, acts and reads the row again, since
// a Record fetched earlier does not follow later changes. SQL run while the bill is on screen
// stands for another terminal's work. Replies to dialogs are set before the action that asks for
// them, and the recorded questions and messages are compared whole, so an extra one fails the test
// too.
TEST_F(OrderScreenTest, OpeningLocksTheBillAndDrawsItsLinesFromTheStore) {
    const std::string oid = bill_with(
        tables[0],
        {{{"name", "Plov"}, {"price", 5.5}, {"qty", 2}, {"sent", 1}},
         {{"name", "Çay"}, {"price", 1.0}, {"note", "limonlu"}},
         {{"name", "Dolma"}, {"price", 7.0}, {"sent", 1}, {"void", 1}, {"note", "az duzlu"}},
         {{"name", "[exit] $x"}, {"price", 2.0}}});
    open(oid);
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(fo()._fo_oid, oid);
    // The amount is price times quantity, 5.5 × 2 = 11.00, and a void line shows none. The last
    // name holds Tcl's command and variable characters, which must reach the list as plain text
    // instead of being evaluated.
    EXPECT_EQ(row_texts(),
              (Texts{"Plov|2|11.00 ₼|", "●  Çay  — limonlu|1|1.00 ₼|new",
                     "✕  Dolma  — az duzlu  (ləğv)|1||void", "●  [exit] $x|1|2.00 ₼|new"}));
    // The two are Çay and "[exit] $x"; Plov and the void Dolma are already sent.
    EXPECT_EQ(send_text(), "Mətbəxə göndər  (2)");
    EXPECT_EQ(text_of(screen()._fo_guests_lbl->cget("text")), "1");
    const Record row = order_row(oid);
    EXPECT_EQ(row["lock_term"], "term-a");
    EXPECT_EQ(row["lock_name"], "Nigar Əliyeva · kassa-1");
    EXPECT_FALSE(text_of(row["lock_at"]).empty());
    EXPECT_FALSE(fo()._fo_job.empty());  // the lock's renewal is the one pending timer
    open(oid);                           // the bill on screen opened again keeps its lock
    EXPECT_FALSE(order_row(oid)["lock_at"].is_null());
    EXPECT_EQ(fo()._fo_view, "order");
    const Texts labels = label_texts(*fo().layer());
    // The total is 11.00 + 1.00 + 2.00 = 14.00; the void Dolma's 7.00 stays out of it.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "14.00 ₼"), labels.end());
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(OrderScreenTest, TheHeaderNamesTableHallBillTimeWaiterAndNote) {
    const std::string oid = bill_with(tables[0]);
    // Number and time are fixed before opening so the header text is exact. The seconds are cut,
    // not rounded: 09:05:41 shows as 09:05.
    sql("UPDATE rs_orders SET number = 12, opened_at = '2025-03-01T09:05:41' WHERE id = ?", {oid});
    open(oid);
    EXPECT_EQ(text_of(screen()._fo_title->cget("text")), "Masa 1   ·   Zal");
    EXPECT_EQ(text_of(screen()._fo_subtitle->cget("text")),
              "Hesab №12  ·  açılıb 09:05  ·  ofisiant Nigar Əliyeva");
    sql("UPDATE rs_orders SET note = 'pəncərə yanı [x]' WHERE id = ?", {oid});
    // The header takes the note from the store on a redraw. Before this the note was empty and the
    // subtitle ended at the waiter, without a trailing separator.
    screen()._fo_refresh_order();
    EXPECT_EQ(text_of(screen()._fo_subtitle->cget("text")),
              "Hesab №12  ·  açılıb 09:05  ·  ofisiant Nigar Əliyeva  ·  pəncərə yanı [x]");
}

TEST_F(OrderScreenTest, TheBackKeyLeavesOnlyWhenTheWaiterDoesNotStay) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    open(oid);
    // An empty choice is the question dismissed without yes or no: the waiter stays, and the lock
    // must stay with him.
    dialogs().choices = {std::nullopt};
    press(*fo().layer(), "←  Zal");
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(order_row(oid)["lock_term"], "term-a");
    EXPECT_FALSE(order_row(oid)["lock_at"].is_null());
    // "No" leaves without sending, which is why one unsent line is still counted at the end.
    dialogs().choices = {false};
    press(*fo().layer(), "←  Zal");
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_TRUE(order_row(oid)["lock_at"].is_null());  // the floor gave the lock up
    EXPECT_EQ(unsent_lines(), 1);
}

TEST_F(OrderScreenTest, ABillClosedMeanwhileShowsTheFloorWithoutAMessage) {
    const std::string oid = bill_with(tables[0]);
    // The bill is paid before the screen opens it, so no lock may be taken: its lock_term is still
    // empty afterwards.
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    open(oid);
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_TRUE(text_of(order_row(oid)["lock_term"]).empty());
}

TEST_F(OrderScreenTest, ATableWithTwoOpenBillsOpensTheOlderWithTheLinesOfBoth) {
    const std::string older = bill_with(tables[0], {{{"name", "Plov"}, {"sent", 1}}});
    const std::string newer = uid();
    // The year 2999 makes this bill the newer one whatever the clock says when the first is
    // written.
    sql("INSERT INTO rs_orders (id, table_id, table_name, hall_name, opened_at) "
        "VALUES (?, ?, 'Masa 1', 'Zal', '2999-01-01T12:10:00')",
        {newer, tables[0]});
    sql("INSERT INTO rs_order_items (uid, order_id, name, price) VALUES (?, ?, 'Çay', 1)",
        {uid(), newer});
    // The newer bill is asked for, but the older one comes up. Opening merges the two: the newer
    // is no longer open and its Çay line now stands on the older bill, still unsent.
    open(newer);
    EXPECT_EQ(fo()._fo_oid, older);
    EXPECT_EQ(rows("SELECT id FROM rs_orders WHERE status = 'open'"), (Records{{{"id", older}}}));
    EXPECT_EQ(row_texts(), (Texts{"Plov|1|5.00 ₼|", "●  Çay|1|1.00 ₼|new"}));
    EXPECT_EQ(order_row(older)["lock_term"], "term-a");
}

TEST_F(OrderScreenTest, TheRedrawAfterAnAddedDishSelectsTheLastLiveLine) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}, {{"name", "Çay"}}});
    open(oid);
    const std::string first = screen()._fo_tree->items().at(0);
    screen().select_line(first);
    EXPECT_EQ(screen().selected_line(), first);
    // The added line is void and comes last, so the redraw has to pass over it and select Çay at
    // index 1, not the row at index 2.
    sql("INSERT INTO rs_order_items (uid, order_id, name, void) VALUES (?, ?, 'Su', 1)",
        {uid(), oid});
    screen()._fo_refresh_order(true);
    EXPECT_EQ(screen().selected_line(), screen()._fo_tree->items().at(1));
    // An id that is not in the list leaves the selection as it was.
    screen().select_line("no-such-line");
    EXPECT_EQ(screen().selected_line(), screen()._fo_tree->items().at(1));
}

TEST_F(OrderScreenTest, TheGuestCountFollowsTheStoreAndNeverDropsBelowOne) {
    const std::string oid = bill_with(tables[0]);
    open(oid);
    press(*fo().layer(), "+");
    press(*fo().layer(), "+");
    EXPECT_EQ(order_row(oid)["guests"], 3);
    EXPECT_EQ(text_of(screen()._fo_guests_lbl->cget("text")), "3");
    // Four steps down from 3 go to 2, then 1, and the last two change nothing.
    for (int i = 0; i < 4; ++i) screen()._fo_guests(-1);
    EXPECT_EQ(order_row(oid)["guests"], 1);
    EXPECT_EQ(text_of(screen()._fo_guests_lbl->cget("text")), "1");
    // The store's limit is met in silence.
    sql("UPDATE rs_orders SET guests = 500 WHERE id = ?", {oid});
    // The screen is redrawn first so that it shows 500 before the step up that the store refuses.
    screen()._fo_refresh_order();
    screen()._fo_guests(1);
    EXPECT_EQ(order_row(oid)["guests"], 500);
    // Closed on another terminal meanwhile: nothing changes, nothing is shown.
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    screen()._fo_guests(-1);
    EXPECT_EQ(order_row(oid)["guests"], 500);
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(OrderScreenTest, SendingMarksTheLinesSentAndARefusalShowsTheStoresText) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}, {{"name", "Çay"}}});
    open(oid);
    EXPECT_TRUE(screen()._fo_send());
    EXPECT_EQ(unsent_lines(), 0);
    EXPECT_EQ(send_text(), "Göndərilib  ✓");
    EXPECT_TRUE(screen()._fo_send());  // nothing left to send: no error, no message
    EXPECT_TRUE(dialogs().messages.empty());

    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    // No line is waiting at this point, yet the send is still refused: a closed bill gives false
    // even with nothing to send.
    EXPECT_FALSE(screen()._fo_send());
    EXPECT_EQ(dialogs().messages, (Texts{"warning|Front office|Bu hesab artıq bağlanıb"}));
    EXPECT_EQ(fo()._fo_view, "order");  // the order is not redrawn after a refusal
}

// Leaving with two unsent lines: the question, then what each answer leaves behind.
struct LeaveCase {
    const char* name;
    // No value stands for the question dismissed, false for "no" and true for "yes".
    std::optional<bool> answer;
    bool leaves;
    int64_t unsent_after;
};

class LeavingWithUnsentLines : public OrderScreenTest,
                               public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingWithUnsentLines, TheAnswerDecides) {
    // The third line is already sent, so the question must speak of 2 lines, not 3.
    const std::string oid = bill_with(
        tables[0], {{{"name", "Plov"}}, {{"name", "Çay"}}, {{"name", "Su"}, {"sent", 1}}});
    open(oid);
    dialogs().choices = {GetParam().answer};
    EXPECT_EQ(screen().leave(), GetParam().leaves);
    EXPECT_EQ(dialogs().questions,
              (Texts{"Göndərilməyib|2 sətir mətbəxə göndərilməyib.\n\nGöndərilsin?"}));
    EXPECT_EQ(unsent_lines(), GetParam().unsent_after);
    EXPECT_EQ(order_row(oid)["status"], "open");  // the table stays occupied
    // leave() reports whether the screen may be left and does not switch the view itself, so
    // "order" is expected even where the answer lets the waiter go.
    EXPECT_EQ(fo()._fo_view, "order");
}

// Only "yes" sends, taking the unsent lines from 2 to 0. "No" and the dismissed question both keep
// the 2 and differ in whether the screen may be left.
INSTANTIATE_TEST_SUITE_P(Answers, LeavingWithUnsentLines,
                         ::testing::Values(LeaveCase{"cancel", std::nullopt, false, 2},
                                           LeaveCase{"no", false, true, 2},
                                           LeaveCase{"yes", true, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderScreenTest, LeavingAnOrderWithoutLiveLinesFreesTheTable) {
    const std::string empty = bill_with(tables[0]);
    open(empty);
    EXPECT_TRUE(screen().leave());
    EXPECT_TRUE(order_row(empty).is_null());  // never had a line: deleted

    // A bill whose lines are all void keeps its row and is closed as "void", unlike the empty bill
    // above, whose row is deleted.
    const std::string voided = bill_with(tables[1], {{{"name", "Plov"}, {"sent", 1}, {"void", 1}}});
    open(voided);
    EXPECT_TRUE(screen().leave());
    EXPECT_EQ(order_row(voided)["status"], "void");
    for (const std::string& t : {tables[0], tables[1]})
        EXPECT_TRUE(rs().rs_open_order_of(t).is_null());
    EXPECT_TRUE(dialogs().questions.empty());
}

TEST_F(OrderScreenTest, LeavingABillPaidElsewhereAsksNothing) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    open(oid);
    // Plov is still unsent, so the paid status alone is what keeps the question from being asked.
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    EXPECT_TRUE(screen().leave());
    EXPECT_TRUE(dialogs().questions.empty());
}

// ----- The lock held by another terminal -----

// The clock is pinned, so the age the texts name does not depend on where a second turns.
class BusyBill : public OrderScreenTest {
  protected:
    void SetUp() override {
        // The clock is pinned before the base set-up and before the lock is written, so the lock's
        // time and the time it is compared with are the same, giving the age of 0 seconds in
        // busy().
        set_fake_now(local_time(2026, 3, 2, 12, 0, 0));
        OrderScreenTest::SetUp();
        oid = bill_with(tables[0], {{{"name", "Plov"}}});
        lock_elsewhere(oid, "term-b", "Leyla · bar");
    }
    void TearDown() override {
        OrderScreenTest::TearDown();
        // The pinned time is dropped last, after the fixture's own teardown, so it does not carry
        // over into later tests.
        set_fake_now(std::nullopt);
    }
    std::string busy() const {
        return "Masa 1 hazırda başqa terminalda açıqdır:\nLeyla · bar (0 saniyə əvvəl).";
    }
    std::string oid;
};

TEST_F(BusyBill, AWaiterIsToldAndStaysOnTheFloor) {
    open(oid);
    EXPECT_EQ(dialogs().messages,
              (Texts{"info|Stol məşğuldur|" + busy() + "\n\nOrada bağlanandan sonra açın."}));
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_EQ(order_row(oid)["lock_term"], "term-b");
}

TEST_F(BusyBill, AManagerMayTakeItOverAndIsToldWhatHappensToTheOtherTerminal) {
    login(MANAGER_PIN);
    // The two answers serve the two open() calls in order: the first refuses the takeover, the
    // second accepts it.
    dialogs().answers = {false, true};
    open(oid);
    const std::string question =
        "Stol məşğuldur|" + busy() +
        "\n\nYenə də açılsın? (o terminalda yazılanlar hesabda qalır, amma o terminal bu hesabı "
        "artıq dəyişə bilməyəcək)";
    EXPECT_EQ(dialogs().questions, (Texts{question}));
    // A manager who declines gets the same message as a waiter, and the other terminal's lock is
    // untouched.
    EXPECT_EQ(dialogs().messages,
              (Texts{"info|Stol məşğuldur|" + busy() + "\n\nOrada bağlanandan sonra açın."}));
    EXPECT_EQ(order_row(oid)["lock_term"], "term-b");

    open(oid);  // yes
    EXPECT_EQ(fo()._fo_view, "order");
    const Record row = order_row(oid);
    EXPECT_EQ(row["lock_term"], "term-a");
    EXPECT_EQ(row["lock_name"], "Kamran Quliyev");
    // What the other terminal wrote stays on the bill; its next write is refused.
    EXPECT_EQ(row_texts(), (Texts{"●  Plov|1|5.00 ₼|new"}));
    // The actor is the same manager with just the terminal changed, so the refusal below depends
    // on which terminal holds the lock, not on who is signed in.
    Record other = fo()._fo_actor();
    other["term"] = "term-b";
    EXPECT_THROW(rs().rs_send(oid, other), ValidationError);
}

// ----- Moving -----

TEST_F(OrderScreenTest, TheMoveDialogListsEveryOtherTableByHall) {
    bill_with(tables[2], {{{"name", "Kabab"}, {"price", 12.5}}});
    add_hall("Bağça", 2);  // no tables yet: its heading still shows
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    open(oid);
    press(*fo().layer(), "Köçür");
    ui::Toplevel* dlg = screen().move_dialog();
    ASSERT_NE(dlg, nullptr);
    // Masa 1, where the bill stands, is not offered. A free table reads "boş" and an occupied one
    // its bill's total, here Kabab's 12.50. The closing key comes last.
    EXPECT_EQ(button_texts(*dlg),
              (Texts{"Masa 2\nboş", "Masa 3\n12.50 ₼", "Masa 4\nboş", "T1\nboş", "Bağla"}));
    const Texts labels = label_texts(*dlg);
    // Labels come in the order they were built: title, hint, then the hall headings in capitals.
    // Zal, Teras and Bağça follow their sort order, not the alphabet.
    EXPECT_EQ(labels.at(0), "Masa 1 — hara?");
    EXPECT_EQ(labels.at(1), "Boş stola — köçürülür.  Açıq hesabı olan stola — hesablar birləşir.");
    EXPECT_EQ(labels.at(2), "ZAL");
    EXPECT_EQ(labels.at(3), "TERAS");
    EXPECT_EQ(labels.at(4), "BAĞÇA");
    press(*dlg, "Bağla");
    EXPECT_EQ(screen().move_dialog(), nullptr);
}

TEST_F(OrderScreenTest, OfflineTheMoveIsRefusedBeforeAnyDialog) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    open(oid);
    // The order is opened while still online, so what is refused is the move alone.
    window->offline = true;
    press(*fo().layer(), "Köçür");
    EXPECT_EQ(screen().move_dialog(), nullptr);
    EXPECT_EQ(dialogs().messages,
              (Texts{"info|Oflayn rejim|Stolu köçürmək / birləşdirmək oflayn rejimdə bağlıdır — "
                     "serverlə əlaqə qayıdanda edin."}));
    EXPECT_EQ(order_row(oid)["table_id"], tables[0]);
}

TEST_F(OrderScreenTest, MovingToAFreeTableKeepsTheBillAndItsNumber) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    const Record before = order_row(oid);
    open(oid);
    press(*fo().layer(), "Köçür");
    // The key's text is the table's name, a line break and its state, and the press has to give
    // all of it.
    press(*screen().move_dialog(), "T1\nboş");
    EXPECT_EQ(screen().move_dialog(), nullptr);
    const Record after = order_row(oid);
    EXPECT_EQ(after["table_id"], t1);
    EXPECT_EQ(after["table_name"], "T1");
    EXPECT_EQ(after["hall_name"], "Teras");
    EXPECT_EQ(after["number"], before["number"]);
    EXPECT_EQ(fo()._fo_oid, oid);
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(after["lock_term"], "term-a");
}

TEST_F(OrderScreenTest, MovingToAnOccupiedTableMergesTheBills) {
    const std::string target = bill_with(tables[2], {{{"name", "Kabab"}, {"price", 12.5}}});
    sql("UPDATE rs_orders SET guests = 2 WHERE id = ?", {target});
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}, {"sent", 1}}});
    sql("UPDATE rs_orders SET guests = 3 WHERE id = ?", {oid});
    open(oid);
    press(*fo().layer(), "Köçür");
    // The order's screen follows the lines to the bill that stays, the one on the chosen table.
    // Guests add up, 2 + 3 = 5, and the moved bill is closed as void.
    press(*screen().move_dialog(), "Masa 3\n12.50 ₼");
    EXPECT_EQ(fo()._fo_oid, target);
    EXPECT_EQ(order_row(oid)["status"], "void");
    EXPECT_EQ(order_row(oid)["note"], "birləşdirildi");
    EXPECT_EQ(order_row(target)["guests"], 5);
    EXPECT_EQ(order_row(target)["lock_term"], "term-a");
    EXPECT_TRUE(order_row(oid)["lock_at"].is_null());  // the moved bill's lock is given up
    // The target's own line comes first and the moved one after it. Each keeps its sent state:
    // Kabab is still unsent, Plov still sent.
    EXPECT_EQ(row_texts(), (Texts{"●  Kabab|1|12.50 ₼|new", "Plov|1|5.00 ₼|"}));
}

TEST_F(OrderScreenTest, ARefusedMoveLeavesTheOrderWhereItWas) {
    const std::string oid = bill_with(tables[0], {{{"name", "Plov"}}});
    open(oid);
    press(*fo().layer(), "Köçür");
    // The table is deleted after the dialog has drawn its key, so the key outlives the table and
    // the refusal comes from the move itself.
    sql("DELETE FROM rs_tables WHERE id = ?", {tables[1]});
    press(*screen().move_dialog(), "Masa 2\nboş");
    // The dialog closes on a refused move as well, leaving the order on screen.
    EXPECT_EQ(screen().move_dialog(), nullptr);
    EXPECT_EQ(dialogs().messages, (Texts{"warning|Köçür|Stol tapılmadı"}));
    EXPECT_EQ(order_row(oid)["table_id"], tables[0]);
    EXPECT_EQ(fo()._fo_view, "order");
}

}  // namespace
}  // namespace varokan::restaurant
