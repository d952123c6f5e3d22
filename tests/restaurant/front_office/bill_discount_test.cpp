// "Endirim" and "Hesab çapı" of the order screen: the whole-bill discount as typed (a comma
// for the point, an empty entry for none) with the store's refusals shown, the rights it
// needs, and the pre-bill, which marks the bill only when the printer took the job.
#include <gtest/gtest.h>

#include <string>

#include "tests/restaurant/front_office/order_work_fixture.h"

namespace varokan::restaurant {
namespace {

// Covers the discount question and the pre-bill on one open bill of two plov, 17.00 in all, which
// SetUp leaves unsent with the cashier logged in. Answers are queued first, then the order
// screen's own method runs and takes them as its questions come up. The outcome is read from the
// rs_orders row, the audit log, the totals' labels and the recorded warnings. PreBill builds on
// the same bill and adds caught print jobs, so that a printer's success or failure can be chosen
// by the test.
class BillDiscount : public OrderWorkTest {
  protected:
    void SetUp() override {
        OrderWorkTest::SetUp();
        login(CASHIER_PIN);
        oid = open_order();
        line(plov, 2);  // 17.00 ₼
    }
    // Each entry answers one question, in the order they are asked; std::nullopt closes a question
    // without an answer.
    void discount(std::deque<std::optional<std::string>> answers) {
        answer(std::move(answers));
        fo()._fo_discount();
        app::loop::settle();
    }
    double stored_pct() {
        return scalar("SELECT discount_pct FROM rs_orders WHERE id = ?", {oid}).get<double>();
    }
    // Goes past the screen, which goes on showing the old percent until redraw() or the next
    // answered question.
    void store_pct(double pct) {
        sql("UPDATE rs_orders SET discount_pct = ? WHERE id = ?", {pct, oid});
    }
    int64_t discount_audits() {
        return scalar("SELECT COUNT(*) FROM audit_log WHERE action = 'Front office: endirim'")
            .get<int64_t>();
    }
    Texts totals() { return label_texts(*screen()._fo_tot); }

    std::string oid;
};

struct Typed {
    const char* typed;  // "quick:<text>" taps a quick choice
    double stored;
    const char* refusal;  // the "Endirim" warning, empty when none
};

TEST_F(BillDiscount, TypedDiscountTable) {
    // A comma or a point is taken, spaces around the number are ignored, and both ends of the
    // range, 0 and 100, are allowed. The refused entries expect 5, the percent set before each
    // case.
    const std::vector<Typed> cases = {
        {"15", 15, ""},
        {"12,5", 12.5, ""},
        {" 7.25 ", 7.25, ""},
        {"", 0, ""},
        {"0", 0, ""},
        {"100", 100, ""},
        {"quick:20", 20, ""},
        {"120", 5, "Endirim 0 ilə 100% arasında olmalıdır"},
        {"-1", 5, "Endirim 0 ilə 100% arasında olmalıdır"},
        {"abc", 5, "Endirim rəqəm olmalıdır"},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starts from 5 rather than 0, so that a refused entry, which leaves 5, can be told from
        // one stored as no discount.
        store_pct(5);
        redraw();
        dialogs().messages.clear();
        discount({c.typed});
        EXPECT_EQ(unanswered(), 0u);
        EXPECT_EQ(stored_pct(), c.stored);
        // The first character of the refusal is the test: an empty text ends at once and means
        // that no message at all is expected.
        EXPECT_EQ(dialogs().messages,
                  *c.refusal ? Texts{std::string("warning|Endirim|") + c.refusal} : Texts{});
    }
}

TEST_F(BillDiscount, TheViewShowsTheStoredDiscountAfterEveryAnswer) {
    discount({"15"});
    // 15% of 17.00 is 2.55, which leaves 14.45. The amount is written with the minus sign, not a
    // hyphen.
    EXPECT_TRUE(app::contains(totals(), "Endirim 15%"));
    EXPECT_TRUE(app::contains(totals(), "−" + fmt_money(2.55)));
    EXPECT_TRUE(app::contains(totals(), fmt_money(14.45)));

    // Changed behind the screen, then refused: the view shows what the store holds.
    store_pct(10);
    // There is no redraw() before this, so the 10% can reach the labels only if a refused answer
    // also reads the bill again: 17.00 less 1.70 is 15.30.
    discount({"abc"});
    EXPECT_TRUE(app::contains(totals(), "Endirim 10%"));
    EXPECT_TRUE(app::contains(totals(), fmt_money(15.30)));
}

TEST_F(BillDiscount, TheEntryStartsFromTheBillsPercent) {
    // Whole percents are shown without a decimal point, and no discount leaves the entry empty
    // instead of showing 0.
    const std::vector<std::pair<double, std::string>> cases = {
        {10.0, "10"}, {12.5, "12.5"}, {33.33, "33.33"}, {0, ""}};
    for (const auto& [pct, shown] : cases) {
        SCOPED_TRACE(shown);
        store_pct(pct);
        redraw();
        Texts quick;
        // Runs while the question is open, the time to read its quick choices; they are copied out
        // and checked after it has closed.
        on_question = [&] { quick = button_texts(*window->_rs_ask_dlg.quick); };
        discount({std::nullopt});
        ASSERT_EQ(asked().size(), 1u);
        EXPECT_EQ(asked()[0], "Endirim|Bütün hesaba endirim, %|" + shown);
        EXPECT_EQ(quick, (Texts{"0", "5", "10", "15", "20"}));
        EXPECT_EQ(stored_pct(), pct) << "a closed question changes nothing";
    }
}

TEST_F(BillDiscount, ConfirmingTheSameDiscountWritesNoAuditLine) {
    discount({"12,5"});
    ASSERT_EQ(discount_audits(), 1);
    // The same percent as before, written with a point this time. The numbers are equal, so no
    // second audit line is written.
    discount({"12.5"});
    EXPECT_EQ(discount_audits(), 1);
    EXPECT_EQ(stored_pct(), 12.5);
}

TEST_F(BillDiscount, AWaiterNeedsTheCashiersPin) {
    login(WAITER_PIN);
    // Counted after the waiter's own login, so any later difference could come only from the PINs
    // typed for the discount.
    const int64_t sessions = count_sessions();
    // Another waiter's PIN: refused, no discount asked.
    discount({WAITER2_PIN});
    // The one question was for the PIN. After the refusal the percent is not asked for.
    EXPECT_EQ(asked().size(), 1u);
    EXPECT_EQ(dialogs().messages,
              Texts{"warning|Endirim|PIN səhvdir və ya bu işçinin icazəsi yoxdur."});
    EXPECT_EQ(stored_pct(), 0);

    dialogs().messages.clear();
    // The PIN is asked for first and the percent second, so the answers must be queued in that
    // order.
    discount({CASHIER_PIN, "10"});
    ASSERT_EQ(asked().size(), 2u);
    EXPECT_EQ(asked()[0].rfind("Endirim|Bu əməliyyat üçün kassirin və ya menecerin PIN kodu", 0),
              0u)
        << asked()[0];
    EXPECT_EQ(stored_pct(), 10);
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_EQ(count_sessions(), sessions) << "the cashier's PIN served this discount alone";
}

TEST_F(BillDiscount, AnAnswerForABillThatLeftTheScreenMeanwhileIsDropped) {
    // The lock was lost while the question was open: the floor is coming up.
    on_question = [&] { fo()._fo_view = "floor-pending"; };
    // 15 is a good answer and would be stored if the bill were still on screen. The view is
    // therefore checked again after the question closes, before anything is written.
    discount({"15"});
    EXPECT_EQ(stored_pct(), 0);
    EXPECT_EQ(discount_audits(), 0);
}

class PreBill : public BillDiscount {
  protected:
    void SetUp() override {
        BillDiscount::SetUp();
        // Jobs are kept in window->prints; print_result decides whether the caller is told that
        // they went through.
        window->catch_prints = true;
    }
    int64_t printed_mark() {
        return scalar("SELECT bill_printed FROM rs_orders WHERE id = ?", {oid}).get<int64_t>();
    }
};

TEST_F(PreBill, ABillOfVoidedLinesPrintsNothingAndSaysNothing) {
    // The voided line had not been sent either, so this also shows that voided lines do not bring
    // up the question about unsent ones.
    sql("UPDATE rs_order_items SET void = 1 WHERE order_id = ?", {oid});
    redraw();
    fo()._fo_prebill();
    EXPECT_TRUE(window->prints.empty());
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_EQ(printed_mark(), 0);
}

TEST_F(PreBill, UnsentLinesAnsweredNoPrintTheBillAndLeaveThemUnsent) {
    dialogs().answers = {false};
    fo()._fo_prebill();
    EXPECT_EQ(dialogs().questions,
              Texts{"Hesab|Göndərilməyən sətirlər var — əvvəlcə mətbəxə göndərilsin?"});
    ASSERT_EQ(window->prints.size(), 1u);
    const Record order = rs().rs_order(oid);
    EXPECT_EQ(window->prints[0].name, "hesab_" + text_of(order["number"]));
    EXPECT_EQ(window->prints[0].printer, "");
    // Compares only the number of lines with what the screen builds for the same order, not their
    // text.
    EXPECT_EQ(window->prints[0].lines.size(), fo()._fo_check_lines(order, true).size());
    EXPECT_EQ(printed_mark(), 1);
    // Counts lines, not portions: the two plov are one unsent line.
    EXPECT_EQ(number_of(order["unsent"]), 1);
    EXPECT_EQ(text_of(order["status"]), "open");
}

TEST_F(PreBill, UnsentLinesAnsweredYesGoToTheKitchenFirst) {
    // With this rule on, sending prints a kitchen ticket, so the order of the two jobs can be
    // checked.
    rule("rs_tickets", true);
    dialogs().answers = {true};
    fo()._fo_prebill();
    Texts names;
    for (const auto& p : window->prints) names.push_back(p.name);
    const std::string n = text_of(rs().rs_order(oid)["number"]);
    // The ticket must come before the bill, and both names end in the order's number: order 7
    // would give "metbex_7" and "hesab_7".
    EXPECT_EQ(names, (Texts{"metbex_" + n, "hesab_" + n}));
    EXPECT_EQ(number_of(rs().rs_order(oid)["unsent"]), 0);
    EXPECT_EQ(printed_mark(), 1);
}

TEST_F(PreBill, OnlyAJobThePrinterTookMarksTheBill) {
    // A standing answer for every question, needed because the lines stay unsent through all three
    // pre-bills.
    dialogs().answer = false;
    window->print_result = false;
    fo()._fo_prebill();
    // The job is recorded even though the printer refused it, so the mark, not the number of jobs,
    // shows the failure.
    EXPECT_EQ(window->prints.size(), 1u);
    EXPECT_EQ(printed_mark(), 0) << "the guests have no bill in hand";

    window->print_result = true;
    fo()._fo_prebill();
    // A bill already marked can be printed again; the mark stays 1 and does not count the copies.
    fo()._fo_prebill();
    EXPECT_EQ(window->prints.size(), 3u);
    EXPECT_EQ(printed_mark(), 1);
    EXPECT_EQ(text_of(rs().rs_order(oid)["status"]), "open");
    EXPECT_EQ(fo()._fo_view, "order");
}

TEST_F(PreBill, AMarkRefusedForABillClosedMeanwhileIsShownAndTheFloorComesBack) {
    dialogs().answer = false;
    // Closes the bill behind the screen, which still shows it as open, so the refusal comes from
    // the store when the mark is written.
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    fo()._fo_prebill();
    EXPECT_EQ(dialogs().messages, Texts{"warning|Hesab|Bu hesab artıq bağlanıb"});
    EXPECT_EQ(fo()._fo_view, "floor");
}

}  // namespace
}  // namespace varokan::restaurant
