// The till's debt payment: F11 with credit sales on, the refusals before any window, the
// customer picked first, the dialog's checks, the payment booked once into the cashier's
// shift, the drawer for cash only, the 32-column receipt and the message line.
#include "app/screens/pos/debt_payment.h"

#include "app/screens/pos/customer_picker.h"
#include "devices/escpos.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_desk.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

TEST(DebtReceiptText, TwelveLinesThirtyTwoWide) {
    DebtReceipt r;
    r.business = "Bərəkət Market və Ticarət Mərkəzi Şəki filialı";
    r.when = "05.03.2025 14:07";
    r.cashier = "Aysel Quliyeva";
    r.customer = "Rəşad Əliyev Məmmədəli oğlu Hacıyev";
    r.method = "Nəğd";
    r.debt = 120.5;
    r.paid = 50.5;
    r.rest = 70;
    const std::string text = debt_payment_receipt(r);
    // Width is counted in characters, not bytes. The shop's name is put in capitals with the
    // dotted İ and cut after 32, in the middle of a word. The customer's line is cut as a whole,
    // label included: "Müştəri: " takes 9, which leaves 23 for the name, so the line ends in a
    // blank. An amount is pushed to the right edge: 13 characters of "Əvvəlki borc:", 13 blanks
    // and 6 of "120.50" make 32.
    const Texts want = {
        "BƏRƏKƏT MARKET VƏ TİCARƏT MƏRKƏZ",
        "          BORC ÖDƏNİŞİ          ",
        std::string(32, '-'),
        "Tarix : 05.03.2025 14:07",
        "Kassir: Aysel Quliyeva",
        "Müştəri: Rəşad Əliyev Məmmədəli ",
        std::string(32, '-'),
        "Əvvəlki borc:             120.50",
        "Ödənildi (Nəğd):           50.50",
        "Qalan borc:                70.00",
        std::string(32, '-'),
        "        Təşəkkür edirik!        ",
    };
    Texts got;
    // Splits at each line feed and keeps empty pieces. When none is left, end becomes the text's
    // size and the next start lies past it, which ends the loop. A line feed at the very end would
    // add an empty thirteenth line, so this also checks that there is none.
    for (size_t at = 0, end; at <= text.size(); at = end + 1) {
        end = std::min(text.find('\n', at), text.size());
        got.push_back(text.substr(at, end - at));
    }
    EXPECT_EQ(got, want);
    r.business.clear();
    // An empty shop name falls back to a default of seven letters. The 25 blanks left over split
    // into 12 before and 13 after. Cutting by bytes works here because this line is plain ASCII.
    EXPECT_EQ(debt_payment_receipt(r).substr(0, 32), "            VAROKAN             ");
}

// Each test starts with one customer who owes 120.50 from a completed credit sale, and with no
// shift open, since the refusal without one is tested too. Printing and the drawer go to a fake
// desk that notes what it was asked to do.
class TillDebtPaymentTest : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        store().set_meta("pos_credit", "1");
        cid = text_of_store(store().add_customer("Rəşad Əliyev", "0557654321"));
        // The debt is not stored as a figure: it follows from the credit part of this sale less
        // the payments made. The row is written straight into the table, so no shift or cart is
        // needed for it.
        varokan::testing::insert_row(db(), "sales",
                                     {{"id", "s1"}, {"created_at", "2025-02-01T10:00:00"}, {"total", 120.5},
                                      {"customer_id", cid}, {"credit_part", 120.5}, {"status", "completed"}});
        // The window only borrows the desk, which is a member of this fixture, so TearDown has to
        // take the pointer back before the fixture goes.
        window->fake_desk = &desk;
    }
    void TearDown() override {
        // An assertion that fails halfway can leave the dialog open; it is closed while its main
        // window still stands.
        if (dialog() && dialog()->win) dialog()->close();
        window->fake_desk = nullptr;
        PosTest::TearDown();
    }
    static std::string text_of_store(const Record& r) { return varokan::text_of(r); }
    // Null as long as no dialog was ever made, as after a refusal. After a payment the object
    // stays but its win is null, so a test for an open dialog asks both.
    TillDebtPayment* dialog() { return till()._debt_payment.get(); }
    void open_for_customer() {
        till()._pos_debt_payment(Record{{"id", cid}});
        ASSERT_TRUE(dialog() && dialog()->win);
    }
    void type(const std::string& amount) {
        // The field comes filled with the whole debt, so it is emptied first; otherwise the digits
        // would be put in front of "120.50".
        dialog()->amount->erase("0");
        dialog()->amount->insert("0", amount);
    }
    Records payments() { return db().conn().query("SELECT * FROM customer_payments ORDER BY created_at"); }
    std::string cid;
    varokan::testing::FakeDesk desk;
};

TEST_F(TillDebtPaymentTest, RefusedWithoutAShiftAndWithoutDebtBeforeAnyWindow) {
    // This customer does owe money, so the closed shift alone is the reason for the refusal.
    till()._pos_debt_payment(Record{{"id", cid}});
    EXPECT_EQ(dialogs->messages, Texts{"warning|Növbə|Növbə bağlıdır. Borc ödənişi üçün növbə açın."});
    EXPECT_FALSE(dialog());
    open_shift();
    // The messages pile up over the test, so the first one is dropped before the second is
    // compared.
    dialogs->messages.clear();
    const std::string other = text_of_store(store().add_customer("Kamran Quliyev", "0501112233"));
    // The record holds nothing but the id, yet the message names the customer: name and debt are
    // read from the store, not from what the caller passes.
    till()._pos_debt_payment(Record{{"id", other}});
    EXPECT_EQ(dialogs->messages, Texts{"info|Borc ödənişi|Kamran Quliyev: borcu yoxdur."});
    EXPECT_FALSE(dialog());
}

TEST_F(TillDebtPaymentTest, F11PicksTheCustomerFirstThenOpensTheDialogWithTheDebt) {
    open_shift();
    open_pos();
    press_key(page()->search_entry->entry_path(), "F11");
    CustomerPicker* picker = till()._cust_picker.get();
    ASSERT_TRUE(picker && picker->alive());
    picker->search->insert("0", "Rəşad");
    picker->fill();
    ASSERT_EQ(picker->rows.size(), 1u);
    picker->rows[0].first->invoke();
    // The picker hands its choice over a moment after closing, so the dialog appears only once the
    // event loop has run.
    loop::wait(120);
    ASSERT_TRUE(dialog() && dialog()->win);
    // The whole debt is proposed, so paying everything takes no typing; cash and a printed receipt
    // are preset as well.
    EXPECT_EQ(dialog()->amount->get(), "120.50");
    EXPECT_EQ(dialog()->method->get(), "Nəğd");
    EXPECT_TRUE(dialog()->print->get());
    EXPECT_FALSE(loop::screenshot("cust60_till_debt_payment", "").empty());
}

TEST_F(TillDebtPaymentTest, APartPaymentIsBookedIntoTheShiftWithDrawerReceiptAndMessage) {
    open_shift();
    open_pos();
    open_for_customer();
    struct Case {
        const char* typed;
        std::string hint;
    };
    // The last case is one hundredth above the debt of 120.50: paying exactly the debt is allowed,
    // paying more is not. The first three cannot be read as a positive amount.
    const Case refused[] = {
        {"", "Məbləği düzgün yazın"},
        {"-3", "Məbləği düzgün yazın"},
        {"abc", "Məbləği düzgün yazın"},
        {"120.51", "Rəşad Əliyev: borc cəmi 120.50 ₼-dir"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        dialog()->save();
        EXPECT_EQ(varokan::text_of(dialog()->hint->cget("text")), c.hint);
        EXPECT_TRUE(dialog()->win) << "the dialog stays open";
    }
    // None of the four refusals may have booked a payment.
    EXPECT_TRUE(payments().empty());

    // A comma is read as the decimal sign, so this is 50.50 and leaves 120.50 − 50.50 = 70.00.
    type("50,5");
    dialog()->save();
    EXPECT_FALSE(dialog()->win);
    const Records rows = payments();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["amount"], 50.5);
    EXPECT_EQ(rows[0]["method"], "Nəğd");
    // Tied to the open shift of the user at the till, so the payment belongs to that shift.
    EXPECT_EQ(rows[0]["shift_id"], store().open_shift_for("admin1")["id"]);
    EXPECT_EQ(rows[0]["user"], "Aysel Quliyeva");
    EXPECT_EQ(store().customer_debt(cid), 70.0);
    EXPECT_TRUE(desk.drawer_openings.empty()) << "the drawer setting is off";
    ASSERT_EQ(desk.texts_printed.size(), 1u);
    EXPECT_EQ(desk.texts_printed[0].first, "borc_" + cid);
    EXPECT_NE(desk.texts_printed[0].second.find("Əvvəlki borc:             120.50"), std::string::npos);
    EXPECT_NE(desk.texts_printed[0].second.find("Qalan borc:                70.00"), std::string::npos);
    // The message line may shorten the end of a long message to its width.
    EXPECT_EQ(text_of(page()->scan_msg).rfind("✓ Rəşad Əliyev: 50.50 ₼ ödənildi", 0), 0u)
        << text_of(page()->scan_msg);
    EXPECT_EQ(focus_settled(), page()->search_entry->entry_path());

    // By card with the drawer on: the drawer stays shut; no receipt when unticked.
    window->settings["cash_drawer"] = "1";
    // Opens a new dialog on the 70.00 still owed; 20 by card leaves 50.00.
    open_for_customer();
    type("20");
    dialog()->method->set("Kart");
    dialog()->print->deselect();
    dialog()->save();
    EXPECT_TRUE(desk.drawer_openings.empty());
    // Still the one receipt of the first payment, since the box was unticked.
    EXPECT_EQ(desk.texts_printed.size(), 1u);
    EXPECT_EQ(store().customer_debt(cid), 50.0);
    open_for_customer();
    type("10");
    dialog()->save();
    // The new dialog is back on cash, so now the drawer opens: once in three payments, as the
    // first was made with the setting off and the second by card.
    EXPECT_EQ(desk.drawer_openings, std::vector<bool>{false});
}

TEST_F(TillDebtPaymentTest, PressingAgainAfterALostAnswerBooksThePaymentOnce) {
    open_shift();
    open_for_customer();
    // The first press reached the store, but its answer was lost on the way back.
    store().add_customer_payment(cid, 120.5, "Nəğd", "", "Aysel Quliyeva", "admin1",
                                 store().open_shift_for("admin1")["id"], dialog()->pay_id());
    // The dialog keeps one payment id for as long as it is open and sends it with the payment, so
    // the store can tell a repeat from a second payment. The debt is already zero here, and still
    // the press has to end as a success, not as a refusal for paying more than is owed.
    dialog()->save();
    EXPECT_FALSE(dialog()->win);
    EXPECT_EQ(payments().size(), 1u);
    EXPECT_EQ(store().customer_debt(cid), 0.0);
    // The repeat must not write a second line into the audit log either.
    EXPECT_EQ(audit_rows("Borc ödənişi").size(), 1u);
}

}  // namespace
}  // namespace varokan::app::pos_test

namespace varokan::app::pos_test {
namespace {

// The real print layer: the drawer pulse and the payment receipt as raw jobs of a print
// server of the test's own, read back byte for byte.
TEST_F(TillDebtPaymentTest, CashOpensTheDrawerAndPrintsTheReceiptOnTheReceiptPrinter) {
    // Without the fake desk the till takes its real printing path.
    window->fake_desk = nullptr;
    varokan::testing::CupsReceiptQueue queue(*window);
    // Where the print server cannot be set up the test is skipped with the reason, not failed.
    if (!queue.skip.empty()) GTEST_SKIP() << queue.skip;
    ASSERT_TRUE(queue.added) << queue.cups->log();
    window->settings["cash_drawer"] = "1";
    open_shift();
    open_pos();
    open_for_customer();
    type("50,5");
    dialog()->save();
    ASSERT_EQ(payments().size(), 1u);
    // Jobs are numbered in the order they arrive, so this also fixes that the drawer's pulse goes
    // out before the receipt. The files are waited for because printing runs outside the test.
    EXPECT_EQ(varokan::testing::wait_for_file(queue.cups->file("cek.bin.job1")), std::string(devices::DRAWER_JOB));
    const std::string receipt = varokan::testing::wait_for_file(queue.cups->file("cek.bin.job2"));
    // The line feed at the end of three of these proves that nothing follows on the same line. The
    // date's line is matched by its label alone, as its time is that of the run.
    for (const char* line : {"Qalan borc:                70.00\n", "Tarix : ",
                             "--------------------------------\n", "Kassir: Aysel Quliyeva\n"})
        EXPECT_NE(receipt.find(line), std::string::npos) << line;
    EXPECT_TRUE(dialogs->messages.empty());
}

}  // namespace
}  // namespace varokan::app::pos_test
