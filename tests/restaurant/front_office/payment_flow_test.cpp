// Starting a payment from the order screen: the empty bill, the person cleared to take the
// money, the shift guard opening the front-office shift, the unsent lines, and the bill
// closed elsewhere meanwhile; and the whole road from the "Ödəniş" key to the floor.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "restaurant/front_office/floor_screen.h"
#include "restaurant/front_office/order_screen.h"
#include "store/editions.h"
#include "tests/restaurant/front_office/payment_fixture.h"

namespace varokan::restaurant {
namespace {

// Runs the front office's payment start with its questions answered by script, then checks what
// was asked, which shift and sessions exist, and whether the dialog opened. A test puts a bill in
// `_fo_cur`, queues the answers and only then calls pay(), because the questions come up while the
// payment is starting. Questions that take typed input are recorded in `asked`, while the choice
// about unsent lines is recorded in dialogs().questions.
class PaymentFlowTest : public PaymentTest {
  protected:
    std::string opening_label(const std::string& name) {
        return "Kassa növbəsi açıq deyil — " + name +
               " adına açılacaq.\nKassada olan pul (açılış qalığı), ₼";
    }
    // Presses "Ödəniş" as the order screen does and lets the questions be answered.
    void pay() {
        fo()._fo_pay();
        app::loop::settle();
    }
    // Looks through every recorded question for a label equal to the whole text, line break
    // included; it does not tell which question showed it.
    bool label_seen(const std::string& text) {
        for (const Asked& a : asked)
            for (const std::string& l : a.labels)
                if (l == text) return true;
        return false;
    }
    // The shift is found by one fixed username whoever opened it; the person's name is in
    // full_name. The record is null when no such shift is open.
    Record shift_row() {
        return one("SELECT * FROM shifts WHERE username = 'rs_frontoffice' AND status = 'open'");
    }
};

TEST_F(PaymentFlowTest, ABillWithoutALiveLineIsEmpty) {
    const std::string oid = bill({{plov, 1}});
    sql("UPDATE rs_order_items SET void = 1 WHERE order_id = ?", {oid});
    // bill() read the order before its line was voided, so `_fo_cur` has to be read again to show
    // that.
    fo()._fo_cur = rs().rs_order(oid);
    answer_questions({std::nullopt});
    pay();
    EXPECT_EQ(dialogs().messages, (Texts{"info|Ödəniş|Hesab boşdur."}));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(dialog_open());
}

TEST_F(PaymentFlowTest, ACashierOpensTheShiftInTheirOwnName) {
    bill({{plov, 1}});
    answer_questions({"0"});
    pay();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Növbəni aç");
    EXPECT_TRUE(label_seen(opening_label("Rəşad Həsənov")));
    const Record s = shift_row();
    ASSERT_FALSE(s.is_null());
    EXPECT_EQ(s["full_name"], "Rəşad Həsənov");
    EXPECT_EQ(s["opening_cash"], 0.0);
    EXPECT_TRUE(dialog_open());
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(PaymentFlowTest, TheOpeningCashIsReadByTheStore) {
    // No cash value means that the shift must not open: a warning is shown and no dialog follows.
    // An empty answer is different and opens the shift with 0.0.
    const std::vector<std::tuple<std::string, std::optional<double>, std::string>> cases = {
        {"", 0.0, ""},
        {"150,5", 150.5, ""},
        {"abc", std::nullopt, "warning|Növbə|Kassadakı pul rəqəm olmalıdır"},
    };
    bill({{plov, 1}});
    for (const auto& [typed, cash, warning] : cases) {
        // Each pass needs the guard to ask again, so the shift of the pass before is removed, and
        // its dialog is closed below.
        sql("DELETE FROM shifts");
        dialogs().messages.clear();
        if (fo().payment_dialog()) fo().payment_dialog()->cancel();
        answer_questions({typed});
        pay();
        const Record s = shift_row();
        EXPECT_EQ(s.is_null(), !cash.has_value()) << typed;
        if (cash) {
            EXPECT_EQ(s["opening_cash"], *cash) << typed;
        }
        EXPECT_EQ(dialog_open(), cash.has_value()) << typed;
        EXPECT_EQ(dialogs().messages, warning.empty() ? Texts{} : Texts{warning}) << typed;
    }
}

TEST_F(PaymentFlowTest, AWaiterTakesThePaymentUnderACashiersShift) {
    rule("rs_waiter_pay", true);
    login(WAITER_PIN);
    bill({{plov, 1}});
    const int64_t sessions = count_sessions();
    // The answers are used in the order of the questions: first the masked PIN of someone who may
    // open a shift, then the opening cash. The waiter's right to take payments does not replace
    // the first.
    answer_questions({CASHIER_PIN, "20"});
    pay();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Növbəni aç");
    EXPECT_EQ(asked[0].mask, "•");
    EXPECT_TRUE(label_seen(opening_label("Rəşad Həsənov")));
    EXPECT_EQ(shift_row()["full_name"], "Rəşad Həsənov");
    ASSERT_TRUE(dialog_open());
    // The waiter is the one who takes the money; the cashier's session ended with the shift.
    dialog().confirm();
    EXPECT_EQ(scalar("SELECT cashier FROM sales"), "Nigar Əliyeva");
    EXPECT_EQ(count_sessions(), sessions);
}

TEST_F(PaymentFlowTest, ACashiersPinTakesThePaymentAndItsSessionEndsWithTheDialog) {
    open_shift();
    login(WAITER_PIN);  // a waiter may not take payments under the standing rules
    const std::string oid = bill({{plov, 1}});
    // Sending the line beforehand keeps the question about unsent lines out of this test.
    rs().rs_send(oid, fo()._fo_actor());
    fo()._fo_cur = rs().rs_order(oid);
    const int64_t sessions = count_sessions();
    // Cancelling comes first because it leaves the bill open for the second pass; paying closes
    // it. The PIN is asked for in both passes, so the clearance does not outlast the dialog.
    for (const bool pays : {false, true}) {
        answer_questions({CASHIER_PIN});
        pay();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, "Ödəniş");
        ASSERT_TRUE(dialog_open());
        EXPECT_EQ(count_sessions(), sessions + 1);  // held while the dialog is open
        if (pays)
            dialog().confirm();
        else
            dialog().cancel();
        EXPECT_EQ(count_sessions(), sessions) << pays;
    }
    EXPECT_EQ(scalar("SELECT cashier FROM sales"), "Rəşad Həsənov");
}

TEST_F(PaymentFlowTest, AWaitersOwnPinOpensNoShift) {
    rule("rs_waiter_pay", true);
    login(WAITER_PIN);
    bill({{plov, 1}});
    // The rule above lets waiters take payments, yet a waiter's PIN is still refused for opening
    // the shift, and the payment stops there.
    answer_questions({WAITER2_PIN});
    pay();
    EXPECT_EQ(dialogs().messages,
              (Texts{"warning|Növbəni aç|PIN səhvdir və ya bu işçinin icazəsi yoxdur."}));
    EXPECT_TRUE(shift_row().is_null());
    EXPECT_FALSE(dialog_open());
}

TEST_F(PaymentFlowTest, AnOpenShiftAsksNothing) {
    open_shift();
    rs().rs_send(bill({{plov, 1}}), fo()._fo_actor());
    fo()._fo_cur = rs().rs_order(fo()._fo_oid);
    answer_questions({std::nullopt});
    pay();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_TRUE(dialog_open());
}

TEST_F(PaymentFlowTest, UnsentLinesAreOfferedForSending) {
    open_shift();
    // The number counts lines, not portions: one plov and two cay make 2.
    const std::string question =
        "Göndərilməyib|2 sətir mətbəxə göndərilməyib.\n\nGöndərilsin? (Xeyr — göndərmədən "
        "ödənişə keç)";
    const std::string oid = bill({{plov, 1}, {cay, 2}});
    const auto unsent = [&] {
        return scalar("SELECT COUNT(*) FROM rs_order_items WHERE order_id = ? AND sent = 0", {oid});
    };
    // No choice stops the payment, false goes on with both lines unsent, and true sends them
    // first. True has to come last, since after it no unsent line is left to ask about.
    const std::vector<std::tuple<std::optional<bool>, bool, int>> cases = {
        {std::nullopt, false, 2}, {false, true, 2}, {true, true, 0}};
    for (const auto& [choice, opens, left] : cases) {
        if (fo().payment_dialog()) fo().payment_dialog()->cancel();
        dialogs().questions.clear();
        dialogs().choices = {choice};
        pay();
        EXPECT_EQ(dialogs().questions, (Texts{question}));
        EXPECT_EQ(dialog_open(), opens);
        EXPECT_EQ(unsent(), left);
        if (opens) {
            // The bill held in memory must agree with the table, so it has to be refreshed after
            // sending.
            EXPECT_EQ(number_of(fo()._fo_cur["unsent"]), left);
        }
    }
}

TEST_F(PaymentFlowTest, ABillClosedMeanwhileShowsTheFloor) {
    open_shift();
    const std::string oid = bill({{plov, 1}});
    // `_fo_cur` is deliberately not read again: it still holds the bill as open, as on a terminal
    // that has not heard of the closing.
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    pay();
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(fo()._fo_view, "floor");
}

TEST_F(PaymentFlowTest, FromThePayKeyToTheFloor) {
    open_shift();
    const std::string oid = open_bill(tables[1]);
    add_line(oid, kabab, 2);
    add_line(oid, ayran, 1);
    rs().rs_send(oid, fo()._fo_actor());
    // The bill is opened through the order screen itself instead of being set in `_fo_cur` by
    // bill(), so that the real key can be pressed.
    fo()._fo_order(oid);
    app::loop::settle();
    ASSERT_EQ(fo()._fo_view, "order");
    press(*fo().layer(), "Ödəniş");
    ASSERT_TRUE(dialog_open());
    type(dialog().given, "30");
    press(*dialog().window(), "Ödənişi təsdiqlə");
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(fo()._fo_view, "floor");
    ui::Widget* note = fo().floor_screen().flash_label();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(text_of(note->cget("text")),
              "✓ Masa 2 bağlandı — " + fmt_money(25.5) + "  ·  qalıq " + fmt_money(4.5));
    const Record b = order_row(oid);
    EXPECT_EQ(b["status"], "paid");
    // The cash part is the 25.5 owed, not the 30 handed over; the remaining 4.5 appears only as
    // change in the floor's note.
    EXPECT_EQ(b["cash_part"], 25.5);
    EXPECT_EQ(b["card_part"], 0.0);
    EXPECT_EQ(scalar("SELECT total FROM sales WHERE id = ?", {b["sale_id"]}), 25.5);
}

}  // namespace
}  // namespace varokan::restaurant
