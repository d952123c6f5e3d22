// Correcting and deleting a supplier's payments from its payments window, both kinds,
// each checked in the database: payments, their safe moves, receipts' paid amounts and the
// audit rows.
#include <gtest/gtest.h>

#include "app/screens/suppliers/suppliers_screen.h"
#include "tests/app/screens/suppliers/payments_window_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app::suppliers_test {

// Drives a supplier's payments window and its edit dialog through their own buttons, then reads
// the database back to see what was written. A test seeds payments or receipts, opens the window,
// selects a row by its id, invokes edit or delete and lets the event loop settle before it looks
// at results. Separate payments are corrected in PaymentEditDialog, while receipt rows, whose ids
// start with "r:", are corrected through a scripted prompt. Audit rows are compared as those
// written after a count, so that count has to be taken after the seeding and before the action
// under test.
class PaymentCorrectionsTest : public PaymentsWindowTest {
  protected:
    // Opens the dialog of `pid` from the window through its button.
    std::shared_ptr<PaymentEditDialog> edit_from(SupplierPaymentsWindow& w,
                                                 const std::string& pid) {
        // The button acts on the chosen row, so the selection has to come first. The result is
        // null when no dialog opened, which is why callers assert it before use.
        w.tree->select_only(pid);
        w.edit_btn->invoke();
        loop::settle();
        return PaymentEditDialog::open_now();
    }
    static void type_amount(PaymentEditDialog& d, const std::string& text) {
        // Without the erase the new text would land in front of the old one: "1,5" over "15000.25"
        // would read "1,515000.25".
        d.amount->erase("0", "end");
        d.amount->insert("0", text);
    }
    static std::string error_line(PaymentEditDialog& d) { return text_of(d.error->cget("text")); }
    static ui::Button* cancel_button(PaymentEditDialog& d) {
        // Searched by caption among the buttons under the dialog's window. When none matches, the
        // test is marked failed before null is returned.
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(d.win))
            if (text_of(b->cget("text")) == "Ləğv et") return b;
        ADD_FAILURE() << "no Ləğv et";
        return nullptr;
    }
};

TEST_F(PaymentCorrectionsTest, ThePaymentDialogCorrectsAmountMethodAndNote) {
    const std::string pid = payment(alfa, 15000.25, "Kart", false, "köhnə qeyd");
    const std::string other = payment(alfa, 5);
    // The half second matters: the same text is expected back after the correction, so a save that
    // rewrote or reformatted the creation time would show.
    stamp("supplier_payments", pid, "2025-03-07T14:05:09.5");
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    auto d = edit_from(*w, pid);
    ASSERT_TRUE(d);
    EXPECT_FALSE(toplevel_titled("Ödənişi düzəlt").empty());
    EXPECT_EQ(d->amount->get(), "15000.25");
    EXPECT_EQ(d->method(), "Kart");
    EXPECT_EQ(d->methods->get(), "Kart");
    EXPECT_EQ(d->note->get(), "köhnə qeyd");
    // Unreadable or empty amounts are 0, which the store refuses; nothing changes.
    const int64_t audits = audit_count();
    for (const char* bad : {"abc", "", "0", "-3", "1.2.3"}) {
        SCOPED_TRACE(bad);
        type_amount(*d, bad);
        d->save_btn->invoke();
        loop::settle();
        // Getting the same object back proves that the refusal left this dialog open and did not
        // replace it. It is an ASSERT because the next round types into the same dialog.
        ASSERT_EQ(PaymentEditDialog::open_now(), d);
        EXPECT_EQ(error_line(*d), "Məbləğ 0-dan böyük olmalıdır");
        // A refused text stays in the entry as typed, so the user can correct it.
        EXPECT_EQ(d->amount->get(), bad);
    }
    EXPECT_EQ(number_of(stored_payment(pid)["amount"]), 15000.25);
    EXPECT_EQ(audit_count(), audits);
    // A comma is a decimal point; an emptied note saves empty; another method is taken.
    type_amount(*d, "1,5");
    // Sets the variable behind the segmented button instead of clicking a segment; the dialog
    // reads its method from there when saving.
    ui::var_set(d->methods->variable(), "Köçürmə");
    d->note->erase("0", "end");
    d->save_btn->invoke();
    loop::settle();
    EXPECT_FALSE(PaymentEditDialog::open_now());
    const Record saved = stored_payment(pid);
    EXPECT_EQ(number_of(saved["amount"]), 1.5);
    EXPECT_EQ(text_of(saved["method"]), "Köçürmə");
    EXPECT_EQ(text_of(saved["note"]), "");
    EXPECT_EQ(text_of(saved["created_at"]), "2025-03-07T14:05:09.5");
    // One save writes two audit rows, compared in the order they were written: first the change of
    // the amount, then the row that names the supplier. The five refused tries before it added
    // none, so the count taken above them still fits.
    EXPECT_EQ(audit_since(audits),
              (Texts{"Firmaya ödəniş dəyişdirildi|məbləğ 15000.25 → 1.50",
                     "Firma ödənişi düzəldildi|Alfa MMC: 15000.25 → 1.50 ₼"}));
    // The window is refilled and keeps the corrected row chosen.
    EXPECT_EQ(cells(*w, pid)[1], "1.50 ₼");
    EXPECT_EQ(cells(*w, pid)[2], "Köçürmə");
    EXPECT_EQ(w->tree->selection(), Texts{pid});
    // The corrected 1.50 and the untouched 5.00 make 6.50, so the footer was summed again after
    // the save.
    EXPECT_EQ(footer(*w), "2 ödəniş, cəmi 6.50 ₼");
    // Saved without a change: still audited, still refilled.
    d = edit_from(*w, other);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->amount->get(), "5");
    // Counted anew, since the first correction already added its rows. Just the last row is
    // compared here, the one that names the supplier.
    const int64_t before = audit_count();
    d->save_btn->invoke();
    loop::settle();
    EXPECT_FALSE(PaymentEditDialog::open_now());
    EXPECT_EQ(audit_since(before).back(),
              "Firma ödənişi düzəldildi|Alfa MMC: 5.00 → 5.00 ₼");
    EXPECT_EQ(w->tree->selection(), Texts{other});
}

TEST_F(PaymentCorrectionsTest, TheDialogTakesTheGrabAndGivesItBackToTheWindow) {
    const std::string pid = payment(alfa, 40);
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    // Waits beyond the settle in open_window, so that the window has had time to take the grab
    // before it is read.
    loop::wait(150);
    EXPECT_EQ(ui::grab_current(), w->win->path());
    auto d = edit_from(*w, pid);
    ASSERT_TRUE(d);
    loop::wait(150);
    EXPECT_EQ(ui::grab_current(), d->win->path());
    cancel_button(*d)->invoke();
    loop::settle();
    EXPECT_FALSE(PaymentEditDialog::open_now());
    // If the grab were not handed back, the payments window would stay open without being modal
    // again.
    EXPECT_EQ(ui::grab_current(), w->win->path());
    EXPECT_EQ(number_of(stored_payment(pid)["amount"]), 40);
}

TEST_F(PaymentCorrectionsTest, AMethodOutsideTheChoicesIsSavedUnchangedUnlessOneIsPicked) {
    const std::string pid = payment(alfa, 15000.25, "Bank köçürməsi");
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    auto d = edit_from(*w, pid);
    ASSERT_TRUE(d);
    // No segment matches the stored text, so the index is -1. method() then has to fall back to
    // the stored text, or a plain save would wipe the method.
    EXPECT_EQ(d->methods->selected(), -1);
    EXPECT_EQ(d->method(), "Bank köçürməsi");
    d->save_btn->invoke();
    loop::settle();
    EXPECT_EQ(text_of(stored_payment(pid)["method"]), "Bank köçürməsi");
    EXPECT_EQ(number_of(stored_payment(pid)["amount"]), 15000.25);
}

TEST_F(PaymentCorrectionsTest, APaymentFromTheSafeStaysCashAndItsSafeMoveFollows) {
    store().safe_add("in", 100, "", "", "");
    const std::string pid = payment(alfa, 60, "Nəğd", true);
    // 100 put in less the 60 paid from the safe leaves 40.
    EXPECT_EQ(safe_now(), 40);
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    auto d = edit_from(*w, pid);
    ASSERT_TRUE(d);
    // More than the safe holds beside what the payment took: refused with the safe's balance.
    type_amount(*d, "100.01");
    // The payment's own 60 counts as available again while it is corrected: 40 + 60 = 100 may be
    // spent. So 100.01 is refused and 100 is accepted below, while the message names the present
    // balance of 40.00.
    d->save_btn->invoke();
    loop::settle();
    EXPECT_EQ(error_line(*d), "Seyfdə kifayət qədər pul yoxdur (qalıq 40.00 ₼)");
    EXPECT_EQ(number_of(safe_move_of(pid)["amount"]), 60);
    type_amount(*d, "100");
    // Another method is picked on purpose. The saved payment still reads "Nəğd" below, because
    // money taken from the safe stays cash.
    ui::var_set(d->methods->variable(), "Kart");
    d->save_btn->invoke();
    loop::settle();
    EXPECT_FALSE(PaymentEditDialog::open_now());
    EXPECT_EQ(text_of(stored_payment(pid)["method"]), "Nəğd");
    EXPECT_EQ(number_of(stored_payment(pid)["amount"]), 100);
    EXPECT_EQ(number_of(safe_move_of(pid)["amount"]), 100);
    // 100 in less 100 out. A second safe move added beside the old one would give 100 - 60 - 100 =
    // -60, so zero shows that the existing move was changed.
    EXPECT_EQ(safe_now(), 0);
}

TEST_F(PaymentCorrectionsTest, TheDialogFindsAPaymentOfAnyAgeAndNothingForAnUnknownOne) {
    const std::string old = payment(alfa, 12);
    stamp("supplier_payments", old, "2019-01-01T00:00:00");
    db().conn().run(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO supplier_payments(id, supplier_id, created_at, amount, method) "
        "SELECT 'n' || i, ?, '2025-01-01T00:00:00', 1, 'Nəğd' FROM n",
        {alfa});
    // Opened directly by id, since 5001 newer payments (i runs from 0 to 5000) push this one far
    // down. A dialog that searched a limited list of the newest payments would miss it.
    EXPECT_TRUE(PaymentEditDialog::_payment_edit_dialog(*window, old, {}));
    PaymentEditDialog::open_now()->close();
    EXPECT_FALSE(PaymentEditDialog::_payment_edit_dialog(*window, "yoxdur", {}));
    EXPECT_FALSE(PaymentEditDialog::open_now());
}

TEST_F(PaymentCorrectionsTest, AReceiptRowTakesATypedPaidAmount) {
    const std::string rid = receipt(alfa, 40, 2.5, 30, "Q-17");  // total 100
    stamp("receipts", rid, "2025-03-07T14:05:09");
    // The prefix marks the row as a receipt's, so the edit button asks for the amount in a prompt
    // instead of opening the payment dialog.
    const std::string iid = "r:" + rid;
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    // The cases run in order on one receipt, so each starts from the paid amount the one before
    // left. An absent `typed` is a cancelled prompt, unlike a blank text that was confirmed.
    struct Case {
        std::optional<std::string> typed;
        double paid;          // the receipt's paid amount afterwards
        const char* warning;  // "" for none
    };
    // The first five cases leave the 30 alone, the cancelled and the blank one silently and the
    // other three with a warning. The last two are stored, 1.5 and then 250, though the receipt's
    // total is 100.
    const Case cases[] = {
        {std::nullopt, 30, ""},  // cancelled
        {"   ", 30, ""},
        {"abc", 30, "Ödəniş|Məbləği rəqəmlə yazın."},
        {"-5", 30, "Ödəniş|Məbləğ mənfi ola bilməz"},
        {"10000000.01", 30,
         "Ödəniş|Məbləğ çox böyükdür (10,000,000.01 ₼) — yəqin ki, barkod səhvən "
         "ödəniş "
         "xanasına oxunub. Məbləği yoxlayın."},
        {"1,5", 1.5, ""},
        {"250", 250, ""},  // above the total: taken as typed
    };
    const int64_t audits = audit_count();
    // The amount the next prompt has to quote as the present one. It is read from the table after
    // each case, so a table left unfilled after a change would also break the next prompt check.
    std::string shown = "30.00 ₼";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(cancel)"));
        dialogs->messages.clear();
        dialogs->prompts.clear();
        // The answer is queued before the button is invoked, because the prompt is answered while
        // the click is being handled.
        dialogs->values.push_back(c.typed);
        w->tree->select_only(iid);
        w->edit_btn->invoke();
        loop::settle();
        EXPECT_EQ(dialogs->prompts, Texts{"Qaimə ödənişi|qaimə № Q-17 (07.03.2025 14:05) — "
                                          "ödənilən məbləğ (₼).\nİndi: " +
                                          shown + ". Ödəniş olmayıbsa 0 yazın.|"});
        EXPECT_EQ(receipt_paid(rid), c.paid);
        EXPECT_EQ(dialogs->messages, std::string(c.warning).empty()
                                         ? Texts{}
                                         : Texts{std::string("warning|") + c.warning});
        // For example, after "1,5" the cell reads "1.50 ₼", and the prompt of the "250" case must
        // quote that.
        shown = cells(*w, iid)[1];
        EXPECT_EQ(w->tree->selection(), Texts{iid});
    }
    EXPECT_EQ(shown, "250.00 ₼");
    // Only the store's rows, one per change; the window writes none on this path.
    EXPECT_EQ(
        audit_since(audits),
        (Texts{"Qaimə ödənişi düzəldildi|Alfa MMC qaimə № Q-17: 30.00 → 1.50 ₼",
               "Qaimə ödənişi düzəldildi|Alfa MMC qaimə № Q-17: 1.50 → 250.00 ₼"}));
    // 0 takes the paid amount off: the row goes, the receipt stays and the debt grows.
    dialogs->values.push_back("0");
    // No new selection is needed: the last round of the loop left the receipt's row chosen, as
    // checked there.
    w->edit_btn->invoke();
    loop::settle();
    EXPECT_EQ(receipt_paid(rid), 0);
    EXPECT_TRUE(rows(*w).empty());
    // The whole total of 100 is owed again once nothing is paid.
    EXPECT_EQ(number_of(store().supplier_balance(alfa)["debt"]), 100);
}

TEST_F(PaymentCorrectionsTest, DeletingASeparatePaymentTakesItsSafeMoveAndWritesTwoRows) {
    store().safe_add("in", 100, "", "", "");
    const std::string pid = payment(alfa, 60, "Nəğd", true);
    const std::string kept = payment(alfa, 5);
    stamp("supplier_payments", pid, "2025-03-07T14:05:09");
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    const std::string question =
        "Ödənişi sil|07.03.2025 14:05 tarixli 60.00 ₼ ödəniş silinsin?\n\nFirmaya borc o "
        "qədər "
        "artacaq.";
    // "No" keeps everything.
    dialogs->answers = {false};
    w->tree->select_only(pid);
    const int64_t audits = audit_count();
    // Uses up the single queued "no". The payment must still be stored and no audit row written.
    w->delete_btn->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->questions, Texts{question});
    EXPECT_FALSE(stored_payment(pid).is_null());
    EXPECT_EQ(audit_count(), audits);
    // No answer is queued for this second click, and the test questions then count as confirmed,
    // so the deletion goes through.
    w->delete_btn->invoke();
    loop::settle();
    EXPECT_TRUE(stored_payment(pid).is_null());
    EXPECT_TRUE(safe_move_of(pid).is_null());
    // The safe held 40 after the payment. Removing its move brings back the full 100 without a
    // balancing entry.
    EXPECT_EQ(safe_now(), 100);
    // Counted from before the refused question, so the two rows cover both clicks.
    EXPECT_EQ(audit_since(audits),
              (Texts{"Firmaya ödəniş silindi|60.00 ₼",
                     "Firma ödənişi silindi|Alfa MMC: 60.00 ₼ (07.03.2025 14:05)"}));
    EXPECT_EQ(rows(*w), Texts{kept});
    EXPECT_EQ(footer(*w), "1 ödəniş, cəmi 5.00 ₼");
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(PaymentCorrectionsTest, DeletingAReceiptRowLeavesTheReceiptWithNothingPaid) {
    const std::string rid = receipt(alfa, 40, 2.5, 30, "Q-17");
    stamp("receipts", rid, "2025-03-07T14:05:09");
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    w->tree->select_only("r:" + rid);
    const int64_t audits = audit_count();
    w->delete_btn->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->questions,
              Texts{"Ödənişi sil|07.03.2025 14:05 tarixli 30.00 ₼ ödəniş "
                    "silinsin?\n\nFirmaya borc o qədər artacaq."});
    // Deleting such a row just sets the receipt's paid amount to 0. The receipt keeps its
    // "completed" status, and the audit text is the same as for a typed correction, 30.00 → 0.00.
    EXPECT_EQ(receipt_paid(rid), 0);
    EXPECT_EQ(text_of(db().conn().scalar("SELECT status FROM receipts WHERE id = ?", {rid})),
              "completed");
    EXPECT_EQ(audit_since(audits),
              Texts{"Qaimə ödənişi düzəldildi|Alfa MMC qaimə № Q-17: 30.00 → 0.00 ₼"});
    EXPECT_TRUE(rows(*w).empty());
    EXPECT_EQ(footer(*w), "0 ödəniş, cəmi 0.00 ₼");
}

TEST_F(PaymentCorrectionsTest, APaymentOrReceiptGoneMeanwhileIsReportedAndTheListStays) {
    const std::string pid = payment(alfa, 8);
    const std::string rid = receipt(alfa, 4, 2.5, 10);
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    // Deleted elsewhere (the documents journal, another computer of the shop).
    EXPECT_TRUE(store().delete_payment(pid).is_null());
    store().cancel_receipt(rid, "");
    // Taken after both outside changes, so that any audit rows they write stay out of the check at
    // the end.
    const int64_t audits = audit_count();
    w->tree->select_only(pid);
    w->delete_btn->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->messages, Texts{"warning|Ödəniş|Ödəniş tapılmadı"});
    // Both rows are already gone from the store, yet the table still shows them: a failed action
    // does not refill the list.
    EXPECT_EQ(rows(*w).size(), 2u);
    // Its dialog does not open any more.
    w->edit_btn->invoke();
    loop::settle();
    EXPECT_FALSE(PaymentEditDialog::open_now());
    w->tree->select_only("r:" + rid);
    // The receipt's prompt still opens for the stale row, so it needs an answer. The refusal comes
    // after the amount has been given.
    dialogs->values.push_back("3");
    w->edit_btn->invoke();
    loop::settle();
    // Only the last message is read, as the warning of the failed deletion is still in the list.
    EXPECT_EQ(dialogs->messages.back(), "warning|Ödəniş|Qaimə tapılmadı");
    EXPECT_EQ(rows(*w).size(), 2u);
    EXPECT_EQ(audit_count(), audits);
}

TEST_F(PaymentCorrectionsTest, TheSuppliersListBehindTheWindowIsRefreshedAfterAChange) {
    receipt(alfa, 40, 2.5, 10);  // total 100
    const std::string pid = payment(alfa, 30);
    open_suppliers();
    auto* screen = dynamic_cast<SuppliersScreen*>(window->current_screen());
    ASSERT_TRUE(screen);
    // Reads the cell from the screen's table anew on each call, not from the database, so it shows
    // whether the list was refreshed.
    auto debt = [&] { return screen->sup_tree->values(alfa).at(4); };
    // 100 received less 10 paid on the receipt and 30 paid separately.
    EXPECT_EQ(debt(), "60.00 ₼");
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    w->tree->select_only(pid);
    w->delete_btn->invoke();
    loop::settle();
    // The deleted 30 is owed again: 60 + 30.
    EXPECT_EQ(debt(), "90.00 ₼");
    dialogs->values.push_back("0");
    // With the payment gone, the first row left is the receipt's, and the queued "0" takes off its
    // 10: 90 + 10 = 100.
    w->tree->select_only(rows(*w).at(0));
    w->edit_btn->invoke();
    loop::settle();
    EXPECT_EQ(debt(), "100.00 ₼");
    // Closing refreshes nothing.
    db().conn().run("UPDATE receipts SET total = 500");
    // The total was changed to 500 behind the screen's back, so a refresh on closing would show
    // 500.00 ₼. The old 100.00 ₼ proves that none ran.
    w->close_btn->invoke();
    loop::settle();
    EXPECT_EQ(debt(), "100.00 ₼");
}

using PaymentsWindowPictures = PaymentCorrectionsTest;

// The alias gives the pictures a suite name of their own on the same fixture, so they can be run
// or left out by a filter. Nothing in the images is compared; the test fails here only if the
// window or the dialog does not open.
TEST_F(PaymentsWindowPictures, TheWindowAndTheEditDialog) {
    store().safe_add("in", 500, "", "", "");
    stamp("supplier_payments", payment(alfa, 150, "Kart", false, "mart ayı üçün"),
          "2025-03-07T14:05:09");
    stamp("supplier_payments", payment(alfa, 60, "Nəğd", true), "2025-03-06T11:20:00");
    stamp("receipts", receipt(alfa, 40, 2.5, 30, "Q-17"), "2025-03-05T09:00:00");
    // A receipt worth 4 × 2.5 = 10 with 1500 paid, so that the picture holds a row paid far above
    // its total.
    stamp("receipts", receipt(alfa, 4, 2.5, 1500), "2025-03-04T16:45:00");
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    loop::screenshot("supplier_payments_window", "");
    // The first row is the newest, the card payment stamped 7 March, because rows are sorted by
    // date.
    auto d = edit_from(*w, rows(*w).front());
    ASSERT_TRUE(d);
    // Zero is refused, so the dialog stays open and is pictured with its error line.
    type_amount(*d, "0");
    d->save_btn->invoke();
    loop::screenshot("payment_edit_dialog", "");
}

}  // namespace varokan::app::suppliers_test
