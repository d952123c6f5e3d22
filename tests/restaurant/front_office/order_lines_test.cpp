// The actions on the order screen's lines: selection, quantity steps, deleting unsent lines,
// voiding sent ones with a manager's PIN and a reason, line and bill notes; checked in the
// database and in what the user is shown.
#include <gtest/gtest.h>

#include <functional>

#include "tests/restaurant/front_office/order_work_fixture.h"
#include "tests/app/event_loop.h"

namespace varokan::restaurant {
namespace {

// Each test puts lines on an open bill, selects one and calls an action of the order screen, then
// compares the rows in rs_order_items and the collected dialog texts with what is expected.
// Questions are scripted: answer() queues the replies before the action runs, since the action
// itself asks, and asked() and unanswered() then show how far it got. run() and step() settle the
// event loop, so checks see the finished redraw. The selection is held in fo()._fo_sel_item and in
// the screen's list. A change made by plain SQL does not reach the bill the screen has read until
// redraw().
class OrderLinesTest : public OrderWorkTest {
  protected:
    void SetUp() override {
        OrderWorkTest::SetUp();
        // The bill's id is kept so that a test can read or change its header row in rs_orders
        // directly.
        oid = open_order();
    }
    // A manager at the terminal instead of the waiter.
    void manager_at_terminal() { login(MANAGER_PIN); }
    // Reads the row from the database, not from the screen's copy. A deleted line gives a null
    // record, which the tests take as proof that it is gone.
    Record stored(const std::string& uid) {
        return one(
            "SELECT qty, sent, void, note, void_reason, void_by FROM rs_order_items "
            "WHERE uid = ?",
            {uid});
    }
    // Takes a pointer to member, so one helper serves the note, remove and bill note actions
    // alike. Without the settling, a check could run before the events the action queued.
    void run(void (fo::OrderLines::*action)()) {
        (lines().*action)();
        app::loop::settle();
    }
    // The sign of `by` gives the direction: 1 stands for the "+" button and -1 for the "−" button.
    void step(int by) {
        lines()._fo_line_step(by);
        app::loop::settle();
    }
    std::string oid;
};

TEST_F(OrderLinesTest, SelectionFollowsTheListAndNamesOnlyLinesOfTheBill) {
    const std::string a = line(plov, 1);
    select(a);
    EXPECT_EQ(fo()._fo_sel_item, a);
    EXPECT_EQ(text_of(lines()._fo_sel_item_row()["id"]), a);
    // A redraw keeps it; a line gone from the bill is no line of it.
    redraw();
    EXPECT_EQ(screen().selected_line(), a);
    sql("DELETE FROM rs_order_items WHERE uid = ?", {a});
    // The row is gone from the database, but the lookup goes to the items in _fo_cur, which no
    // redraw has renewed. Emptying that array is what makes it return null.
    EXPECT_TRUE(lines()._fo_sel_item_row().is_object()) << "the order as last read";
    fo()._fo_cur["items"] = Record::array();
    EXPECT_TRUE(lines()._fo_sel_item_row().is_null());
    redraw();
    select(std::nullopt);
    EXPECT_EQ(fo()._fo_sel_item, std::nullopt);
}

TEST_F(OrderLinesTest, NothingSelectedOrAVoidLineSelectedDoesNothing) {
    // The third argument of line() marks the line as sent. The void flag is then set straight in
    // the database, so no question or PIN is needed to prepare it.
    const std::string gone = line(plov, 2, true);
    sql("UPDATE rs_order_items SET void = 1 WHERE uid = ?", {gone});
    redraw();
    answer({std::string("x")});  // a question asked by mistake would be answered
    for (const std::optional<std::string>& sel :
         {std::optional<std::string>(), std::optional(gone)}) {
        SCOPED_TRACE(sel.value_or("none"));
        select(sel);
        // The rows are compared whole, so a changed quantity, a new row or a deleted one would all
        // fail here.
        const Records before = stored_lines();
        step(1);
        step(-1);
        run(&fo::OrderLines::_fo_line_note);
        run(&fo::OrderLines::_fo_line_remove);
        EXPECT_EQ(stored_lines(), before);
    }
    // A question or message could come up after the action has returned; the wait gives a late one
    // time to appear before both lists are checked.
    app::loop::wait(100);
    EXPECT_TRUE(asked().empty());
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(OrderLinesTest, StepsChangeUnsentLinesAndZeroDeletesThem) {
    const struct {
        double qty;
        int step;
        // No value means that the line must be gone. A step that leaves zero or less deletes it: 1
        // - 1 = 0 and 0.5 - 1 = -0.5 both do, while 2.5 - 1 leaves 1.5.
        std::optional<double> left;
    } cases[] = {
        {1, 1, 2}, {1, -1, std::nullopt}, {2.5, -1, 1.5}, {0.5, -1, std::nullopt}, {0.25, 1, 1.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.qty) + " " + std::to_string(c.step));
        const std::string id = line(plov, c.qty);
        select(id);
        step(c.step);
        const Record row = stored(id);
        if (c.left)
            EXPECT_DOUBLE_EQ(number_of(row["qty"]), *c.left);
        else
            EXPECT_TRUE(row.is_null());
        // The next case starts from an empty bill, so a line left by this one cannot take part in
        // its step.
        sql("DELETE FROM rs_order_items");
    }
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(OrderLinesTest, PlusOnASentLineFeedsAPlainUnsentLineAndSelectsIt) {
    const std::string sent = line(plov, 1, true);
    select(sent);
    // The sent line's quantity is with the kitchen and stays at 1. The extra portion becomes a
    // second row, which is unsent and selected, so a further "+" lands on it.
    step(1);
    Records rows = stored_lines();
    ASSERT_EQ(rows.size(), 2u);
    const std::string fresh = text_of(rows[1]["uid"]);
    EXPECT_EQ(fo()._fo_sel_item, fresh);
    EXPECT_EQ(number_of(rows[1]["qty"]), 1);
    EXPECT_EQ(number_of(rows[1]["sent"]), 0);
    select(fresh);
    step(1);
    EXPECT_EQ(number_of(stored(fresh)["qty"]), 2);
    EXPECT_EQ(number_of(stored(sent)["qty"]), 1);
    // A noted line's "+" goes to that plain line too; without one a new line is made.
    const std::string noted = line(plov, 1, false, "acısız");
    select(noted);
    step(1);
    EXPECT_EQ(fo()._fo_sel_item, fresh);
    EXPECT_EQ(number_of(stored(fresh)["qty"]), 3);
    EXPECT_EQ(number_of(stored(noted)["qty"]), 1);
    // Once `fresh` is sent too, the bill has no plain unsent line left: two rows are sent and one
    // has a note. The next "+" therefore makes a fourth row, with an empty note.
    sql("UPDATE rs_order_items SET sent = 1 WHERE uid = ?", {fresh});
    redraw();
    select(noted);
    step(1);
    rows = stored_lines();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(fo()._fo_sel_item, text_of(rows[3]["uid"]));
    EXPECT_EQ(rows[3]["note"], "");
}

TEST_F(OrderLinesTest, ARefusedStepShowsTheStoresText) {
    const std::string id = line(plov, 1);
    select(id);
    // The bill is closed behind the screen's back and not redrawn, so the step is still tried and
    // the refusal comes from the store.
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    step(1);
    // A message is recorded as kind, title and text, joined by bars.
    EXPECT_EQ(dialogs().messages,
              std::vector<std::string>{"warning|Front office|Bu hesab artıq bağlanıb"});
    EXPECT_EQ(number_of(stored(id)["qty"]), 1);
}

TEST_F(OrderLinesTest, TheLineButtonsAndTheDeleteKeyActOnTheSelectedLine) {
    const std::string id = line(plov, 1);
    select(id);
    // Finds a button by its caption. A caption that matches none presses nothing and raises no
    // error, so the quantity check after each tap also proves that the button was found. The minus
    // caption is the typographic sign, not a hyphen.
    const auto tap = [&](const std::string& text) {
        for (ui::Button* b : screen()._fo_line_btns)
            if (text_of(b->cget("text")) == text) b->invoke();
        app::loop::settle();
    };
    tap("+");
    EXPECT_EQ(number_of(stored(id)["qty"]), 2);
    tap("−");
    EXPECT_EQ(number_of(stored(id)["qty"]), 1);
    EXPECT_EQ(screen().selected_line(), id) << "the redraw keeps the selection";
    // The Delete key deletes the line and goes no further than the list.
    int beyond = 0;
    // In Tk a key pressed in a widget also runs its window's bindings unless an earlier one stops
    // it. This counter stands for a window-wide Delete action and stays at 0 if the list stops the
    // key.
    window->bind(
        "<Delete>",
        [&](const ui::Event&) {
            ++beyond;
            return ui::Flow::Go;
        },
        true);
    const std::string tree = screen()._fo_tree->path();
    // Tk hands generated key events to the widget that has the focus, so the list must have it
    // first.
    app::loop::give_focus(tree);
    tk({"event", "generate", tree, "<KeyPress-Delete>"});
    app::loop::settle();
    EXPECT_TRUE(stored(id).is_null());
    EXPECT_EQ(screen().selected_line(), std::nullopt);
    EXPECT_EQ(fo()._fo_sel_item, std::nullopt);
    EXPECT_EQ(beyond, 0);
}

TEST_F(OrderLinesTest, RemovingAnUnsentLineDeletesItWithoutAQuestion) {
    const std::string id = line(plov, 3);
    select(id);
    EXPECT_EQ(fo()._fo_sel_item, id);
    // The quantity is 3 to show that the whole line goes, where a minus would have left 2.
    run(&fo::OrderLines::_fo_line_remove);
    EXPECT_TRUE(stored(id).is_null());
    EXPECT_EQ(fo()._fo_sel_item, std::nullopt);
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_TRUE(dialogs().questions.empty());
}

TEST_F(OrderLinesTest, MinusOnASentLineVoidsOneUnitForTheManagerWhoTypedThePin) {
    const std::string id = line(plov, 3, true);
    select(id);
    // Answers are used in the order of the questions: first the PIN, then the reason. "quick:"
    // picks one of the offered choices, and the prefix is not part of the stored reason.
    answer({std::string(MANAGER_PIN), std::string("quick:Səhv vurulub")});
    step(-1);
    ASSERT_EQ(unanswered(), 0u);
    ASSERT_EQ(asked().size(), 2u);
    // A question is recorded as title, prompt and starting text. The prompt names the single unit
    // to be voided, not the 3 on the line.
    EXPECT_EQ(asked()[1], "Ləğv|Plov × 1 — ləğvin səbəbi|");
    const Records rows = stored_lines();
    // The line is split: 3 becomes a live row of 2 and a void row of 1, so the quantities still
    // add up to what was sent.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(number_of(rows[0]["qty"]), 2);
    EXPECT_EQ(number_of(rows[0]["void"]), 0);
    EXPECT_EQ(number_of(rows[1]["qty"]), 1);
    EXPECT_EQ(number_of(rows[1]["void"]), 1);
    EXPECT_EQ(rows[1]["void_reason"], "Səhv vurulub");
    // The void is booked to the owner of the typed PIN, not to the waiter who pressed the button.
    EXPECT_EQ(rows[1]["void_by"], "Kamran Quliyev");
    EXPECT_EQ(fo()._fo_staff["name"], "Nigar Əliyeva") << "the waiter stays at the terminal";
}

TEST_F(OrderLinesTest, RemovingASentLineVoidsItWholeInPlace) {
    manager_at_terminal();
    const std::string id = line(plov, 3, true);
    select(id);
    answer({std::string("Qonaq fikrini dəyişdi")});
    run(&fo::OrderLines::_fo_line_remove);
    ASSERT_EQ(asked().size(), 1u) << "a manager at the terminal types no PIN";
    EXPECT_EQ(asked()[0], "Ləğv|Plov × 3 — ləğvin səbəbi|");
    const Records rows = stored_lines();
    // A whole void sets the flag on the row itself. The quantity stays 3 and no second row
    // appears, unlike the split a minus makes.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number_of(rows[0]["qty"]), 3);
    EXPECT_EQ(number_of(rows[0]["void"]), 1);
    EXPECT_EQ(rows[0]["void_reason"], "Qonaq fikrini dəyişdi");
    EXPECT_EQ(rows[0]["void_by"], "Kamran Quliyev");
}

TEST_F(OrderLinesTest, MinusOnLessThanOneSentUnitVoidsTheWholeLine) {
    manager_at_terminal();
    const std::string id = line(plov, 0.5, true);
    select(id);
    answer({std::string("quick:Keyfiyət")});
    step(-1);
    ASSERT_EQ(asked().size(), 1u);
    // No full unit can be split off 0.5, so the question names the 0.5 there is and the row is
    // voided whole with its quantity kept.
    EXPECT_EQ(asked()[0], "Ləğv|Plov × 0.5 — ləğvin səbəbi|");
    ASSERT_EQ(stored_lines().size(), 1u);
    EXPECT_EQ(number_of(stored(id)["void"]), 1);
    EXPECT_DOUBLE_EQ(number_of(stored(id)["qty"]), 0.5);
}

TEST_F(OrderLinesTest, AVoidWithoutAuthorisationOrReasonRecordsNothing) {
    const std::string id = line(plov, 2, true);
    // No value stands for a cancelled question. A refused PIN ends the action before the reason is
    // asked, so those cases queue a single answer. A reason of blanks counts as none.
    const struct {
        const char* name;
        std::deque<std::optional<std::string>> answers;
        std::vector<std::string> messages;
    } cases[] = {
        {"PIN cancelled", {std::nullopt}, {}},
        {"wrong PIN",
         {std::string("9999")},
         {"warning|Ləğv|PIN səhvdir və ya bu işçinin icazəsi yoxdur."}},
        {"a cashier's PIN",
         {std::string(CASHIER_PIN)},
         {"warning|Ləğv|PIN səhvdir və ya bu işçinin icazəsi yoxdur."}},
        {"reason cancelled", {std::string(MANAGER_PIN), std::nullopt}, {}},
        {"reason empty", {std::string(MANAGER_PIN), std::string("   ")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().messages.clear();
        select(id);
        answer(c.answers);
        run(&fo::OrderLines::_fo_line_remove);
        // An answer left over would mean that the action stopped earlier than the case describes.
        EXPECT_EQ(unanswered(), 0u);
        EXPECT_EQ(dialogs().messages, c.messages);
        ASSERT_EQ(stored_lines().size(), 1u);
        EXPECT_EQ(number_of(stored(id)["void"]), 0);
        EXPECT_EQ(number_of(stored(id)["qty"]), 2);
    }
    // The audit log is checked once for all five cases, since one entry from any of them would be
    // counted.
    EXPECT_EQ(one("SELECT COUNT(*) AS n FROM audit_log WHERE action LIKE '%ləğv%'")["n"], 0);
}

TEST_F(OrderLinesTest, AnAnswerGivenAfterTheOrderScreenWentWritesNothing) {
    // The order lock can be lost while a question waits; the floor is shown then.
    manager_at_terminal();
    const std::string sent = line(plov, 2, true);
    const std::string unsent = line(plov, 1);
    // The hook runs while the question is up, so the answer comes back to an action whose screen
    // has gone. The action has to check again after asking, not just before.
    on_question = [this] { fo()._fo_view = "floor"; };
    select(sent);
    answer({std::string("Gecikdi")});
    run(&fo::OrderLines::_fo_line_remove);
    select(unsent);
    answer({std::string("soğansız")});
    run(&fo::OrderLines::_fo_line_note);
    // The view is put back because now the bill changes instead. A check of the view alone would
    // let the note through to another bill.
    fo()._fo_view = "order";
    answer({std::string("Rezerv")});
    on_question = [this] { fo()._fo_oid = "another-bill"; };
    run(&fo::OrderLines::_fo_order_note);
    EXPECT_EQ(number_of(stored(sent)["void"]), 0);
    EXPECT_EQ(stored(unsent)["note"], "");
    EXPECT_EQ(text_of(one("SELECT note FROM rs_orders WHERE id = ?", {oid})["note"]), "");
    fo()._fo_oid = oid;
}

TEST_F(OrderLinesTest, WrongManagerPinsLockThePinAndTheRightOneThenVoidsNothing) {
    const std::string id = line(plov, 2, true);
    std::string last;
    // The loop ends at the first message about too many tries, so the test does not depend on how
    // many are allowed. The bound of 20 makes a missing lock fail the assertion below instead of
    // looping for ever.
    for (int i = 0; i < 20 && last.find("Çox səhv cəhd") == std::string::npos; ++i) {
        select(id);
        answer({std::string("9999")});
        run(&fo::OrderLines::_fo_line_remove);
        ASSERT_FALSE(dialogs().messages.empty());
        last = dialogs().messages.back();
    }
    ASSERT_NE(last.find("warning|Ləğv|Çox səhv cəhd"), std::string::npos) << last;
    dialogs().messages.clear();
    select(id);
    // The PIN is right this time, yet the lock refuses it. The reason queued behind it stays
    // unused, as the count of one question shows.
    answer({std::string(MANAGER_PIN), std::string("Gecikdi")});
    run(&fo::OrderLines::_fo_line_remove);
    ASSERT_EQ(dialogs().messages.size(), 1u);
    // rfind() from position 0 tests how the text starts; what follows the beginning is left open.
    EXPECT_EQ(dialogs().messages[0].rfind("warning|Ləğv|Çox səhv cəhd", 0), 0u)
        << dialogs().messages[0];
    EXPECT_EQ(asked().size(), 1u) << "no reason is asked";
    EXPECT_EQ(number_of(stored(id)["void"]), 0);
}

TEST_F(OrderLinesTest, LineNotesChangeOnlyOnUnsentLines) {
    const std::string id = line(plov, 1, false, "acısız");
    select(id);
    const struct {
        const char* name;
        // No value is a cancelled question and an empty string a confirmed empty text. They must
        // be kept apart, since the first keeps the note and the second clears it.
        std::optional<std::string> answer;
        std::string note;
    } cases[] = {
        {"a quick choice replaces the note", std::string("quick:paketlə"), "paketlə"},
        {"cancelled keeps it", std::nullopt, "paketlə"},
        {"typed, cut to 80 characters", std::string(90, 'z'), std::string(80, 'z')},
        {"empty clears it", std::string(""), ""},
    };
    // The cases build on one another, so their order matters: `before` carries the note left by
    // one case into the question expected in the next. The cancelled case expects "paketlə"
    // because the case above stored it.
    std::string before = "acısız";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer({c.answer});
        run(&fo::OrderLines::_fo_line_note);
        ASSERT_EQ(asked().size(), 1u);
        EXPECT_EQ(asked()[0], "Qeyd|Plov — mətbəx üçün qeyd|" + before);
        EXPECT_EQ(stored(id)["note"], c.note);
        before = c.note;
    }
    const std::string sent = line(plov, 1, true);
    select(sent);
    // The queued answer would be taken if a question came up. The sent line gets a message
    // instead, and the wait below catches a late question.
    answer({std::string("x")});
    run(&fo::OrderLines::_fo_line_note);
    app::loop::wait(100);
    EXPECT_TRUE(asked().empty());
    EXPECT_EQ(dialogs().messages,
              std::vector<std::string>{"info|Qeyd|Mətbəxə göndərilib — qeydi dəyişmək olmaz."});
    EXPECT_EQ(stored(sent)["note"], "");
}

// The note question goes through the window's dialogs: a script answers it, and sees the
// quick choices it offers.
TEST_F(OrderLinesTest, TheLineNoteQuestionIsAnsweredThroughTheWindowsDialogs) {
    const std::string id = line(plov, 1, false, "acısız");
    select(id);
    // Without quick_window the dialogs answer from `values` and record the prompt and the offered
    // choices themselves, so the fixture's answer() is not used here.
    dialogs().quick_window = nullptr;
    dialogs().values = {std::string("paketlə")};
    run(&fo::OrderLines::_fo_line_note);
    EXPECT_EQ(dialogs().prompts, Texts{"Qeyd|Plov — mətbəx üçün qeyd|acısız"});
    ASSERT_EQ(dialogs().quick_answers.size(), 1u);
    EXPECT_TRUE(app::contains(dialogs().quick_answers[0], "paketlə"));
    EXPECT_EQ(window->_rs_ask_dlg.win, nullptr) << "no question window was built";
    EXPECT_EQ(stored(id)["note"], "paketlə");
}

TEST_F(OrderLinesTest, ARefusedLineNoteShowsTheStoresTextUnderQeyd) {
    const std::string id = line(plov, 1);
    select(id);
    sql("UPDATE rs_order_items SET sent = 1 WHERE uid = ?", {id});  // sent elsewhere meanwhile
    answer({std::string("tez gəlsin")});
    run(&fo::OrderLines::_fo_line_note);
    // The screen's copy still has the line as unsent, so the question is asked and the store
    // refuses the write. This is the store's warning, not the info message the screen shows for a
    // line it knows to be sent.
    EXPECT_EQ(dialogs().messages,
              std::vector<std::string>{"warning|Qeyd|Mətbəxə göndərilib — qeydi dəyişmək olmaz"});
    EXPECT_EQ(stored(id)["note"], "");
}

TEST_F(OrderLinesTest, TheBillNoteIsAskedWithItsTextAndKeptToTwoHundredCharacters) {
    sql("UPDATE rs_orders SET note = 'Ad günü' WHERE id = ?", {oid});
    redraw();
    answer({std::nullopt});
    run(&fo::OrderLines::_fo_order_note);
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0], "Hesabın qeydi|Bütün hesab üçün qeyd (məs. ad günü, rezerv adı)|Ad günü");
    EXPECT_EQ(one("SELECT note FROM rs_orders WHERE id = ?", {oid})["note"], "Ad günü");
    // The text is longer than 200 before its bracketed tail begins, so the cut leaves nothing but
    // the letter r.
    answer({std::string(250, 'r') + " [x] $y"});
    run(&fo::OrderLines::_fo_order_note);
    EXPECT_EQ(one("SELECT note FROM rs_orders WHERE id = ?", {oid})["note"], std::string(200, 'r'));
    answer({std::string("")});
    run(&fo::OrderLines::_fo_order_note);
    EXPECT_EQ(text_of(one("SELECT note FROM rs_orders WHERE id = ?", {oid})["note"]), "");
}

TEST_F(OrderLinesTest, AfterThePinChangesTheWaitersWritesAreRefusedAndToldAndTheBillStays) {
    // An unsent line of 2 makes a write that slipped through visible: minus would leave 1 and
    // remove would delete the row, neither with a question.
    const std::string id = line(plov, 2);
    select(id);
    // The manager gives the waiter a new PIN in the set-up: the waiter's session ends.
    rs().rs_save_staff("Nigar Əliyeva", "waiter", "5858", waiter, true);
    // The store gives the same text for every write below; the title is what tells the actions
    // apart.
    const std::string ended = "PIN sessiyası bitib: PIN kodla yenidən daxil olun";
    const Record header_before = one("SELECT guests, note FROM rs_orders WHERE id = ?", {oid});
    const Records lines_before = stored_lines();
    const struct {
        const char* what;
        std::function<void()> act;
        std::string title;
    } writes[] = {
        {"minus", [&] { step(-1); }, "Front office"},
        {"remove", [&] { run(&fo::OrderLines::_fo_line_remove); }, "Front office"},
        {"line note",
         [&] {
             answer({std::string("acısız")});
             run(&fo::OrderLines::_fo_line_note);
         },
         "Qeyd"},
        {"bill note",
         [&] {
             answer({std::string("ad günü")});
             run(&fo::OrderLines::_fo_order_note);
         },
         "Hesabın qeydi"},
        {"guests",
         [&] {
             screen()._fo_guests(1);
             app::loop::settle();
         },
         "Front office"},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        dialogs().messages.clear();
        w.act();
        EXPECT_EQ(dialogs().messages, Texts{"warning|" + w.title + "|" + ended});
        EXPECT_EQ(stored_lines(), lines_before);
        EXPECT_EQ(one("SELECT guests, note FROM rs_orders WHERE id = ?", {oid}), header_before);
        // The redraw shows that the bill can still be read after the session has ended. The line
        // is selected again so that each write starts from the same state.
        redraw();
        select(id);
    }
}

}  // namespace
}  // namespace varokan::restaurant
