// The payments window of one supplier: who may open it, its rows and footer, and the keys
// and clicks that start a correction.
#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "tests/app/screens/suppliers/payments_window_fixture.h"
#include "ui/button.h"

namespace varokan::app::suppliers_test {

TEST_F(PaymentsWindowTest, OnlyAdministratorsAndTheServiceLoginOpenIt) {
    struct Case {
        const char* username;
        const char* role;
        bool service;
        bool opens;
    };
    // The refusals go to the cashier and the operator. The administrator opens the window without
    // the service flag, so either the Admin role or the service login is enough.
    const Case cases[] = {{"kassir1", "Kassir", false, false},
                          {"oper1", "Operator", false, false},
                          {"admin2", "Admin", false, true},
                          {"servis", "Super", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        dialogs->messages.clear();
        sign_in(c.username, c.role, c.username, c.service);
        auto w = open_window(alfa);
        EXPECT_EQ(w != nullptr, c.opens);
        // The title is looked up apart from the returned pointer, so a window left on the screen
        // by a refused opening would be noticed.
        EXPECT_EQ(toplevel_titled("Ödənişlər — Alfa MMC").empty(), !c.opens);
        if (c.opens) {
            EXPECT_TRUE(dialogs->messages.empty());
            w->close();
            loop::settle();
        } else {
            EXPECT_EQ(dialogs->messages,
                      Texts{"info|Ödənişlər|Ödənişi yalnız Admin düzəldə bilər."});
        }
    }
    // An id of no supplier opens nothing and says nothing.
    dialogs->messages.clear();
    // A signed-in user who may open the window gets null for an unknown supplier, and no box.
    EXPECT_FALSE(open_window("yoxdur"));
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(PaymentsWindowTest, ListsBothKindsNewestFirstWithTheirCells) {
    const std::string sep = payment(alfa, 150, "Kart", false, "mart");
    // Given a receipt id, this payment is listed as made with a receipt, while the one above
    // without it is a separate payment.
    const std::string with_receipt = text_of(store().add_supplier_payment(
        alfa, 20, "Köçürmə", "", "Aysel Quliyeva", "admin1", "rc-1", nullptr, false));
    const std::string paid = receipt(alfa, 40, 2.5, 30, "Q-17");   // total 100
    // The receipt is for 4 x 2.5 = 10 but 1100.01 was paid on it, which is what turns its row red.
    const std::string no_number = receipt(alfa, 4, 2.5, 1100.01);  // total 10: marked
    // Nothing was paid on this receipt, so it gives no row. The next one has 7 paid but is
    // cancelled, which leaves it out as well.
    const std::string unpaid = receipt(alfa, 10, 1, 0);
    const std::string cancelled = receipt(alfa, 10, 1, 7);
    db().conn().run("UPDATE receipts SET status = 'cancelled' WHERE id = ?", {cancelled});
    // Another supplier's payment stays out.
    payment(supplier("Beta MMC"), 999);
    // The times are set by hand, since rows created in one run lie too close together to test the
    // order. For equal times the payment comes before the receipt.
    stamp("supplier_payments", sep, "2025-03-07T14:05:09.250000");
    stamp("supplier_payments", with_receipt, "2025-03-05T10:00:00");
    stamp("receipts", paid, "2025-03-07T14:05:09.250000");  // the same time as `sep`
    stamp("receipts", no_number, "2025-03-06T09:30:00");
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    // Receipt rows have "r:" before the id, which keeps them apart from payments in the same table
    // and tells a correction which kind it has.
    EXPECT_EQ(rows(*w), (Texts{sep, "r:" + paid, "r:" + no_number, with_receipt}));
    EXPECT_EQ(cells(*w, sep), (Texts{"07.03.2025 14:05", "150.00 ₼", "Kart", "ayrıca ödəniş",
                                     "mart", "Aysel Quliyeva"}));
    EXPECT_EQ(cells(*w, with_receipt), (Texts{"05.03.2025 10:00", "20.00 ₼", "Köçürmə",
                                              "qaimə ilə", "", "Aysel Quliyeva"}));
    EXPECT_EQ(cells(*w, "r:" + paid), (Texts{"07.03.2025 14:05", "30.00 ₼", "", "qaimə № Q-17",
                                             "qaimənin cəmi 100.00 ₼", "Aysel Quliyeva"}));
    EXPECT_EQ(cells(*w, "r:" + no_number)[3], "qaimə № —");
    EXPECT_EQ(w->tree->call("item", {"r:" + no_number, "-tags"}), "big");
    EXPECT_EQ(w->tree->call("item", {sep, "-tags"}), "");
    EXPECT_EQ(w->tree->call("tag", {"configure", "big", "-foreground"}), COLOR_RED);
    // 150 + 30 + 1100.01 + 20 = 1300.01. The part about red is added to the footer because a
    // marked row is present.
    EXPECT_EQ(footer(*w),
              "4 ödəniş, cəmi 1,300.01 ₼   •   qırmızı — qaimənin cəmindən çox böyük, "
              "yoxlayın");
    EXPECT_EQ(w->tree->selection(), Texts{});
}

TEST_F(PaymentsWindowTest, AnEmptyListAndAListCutAtTheNewestPayments) {
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    EXPECT_TRUE(rows(*w).empty());
    EXPECT_EQ(footer(*w), "0 ödəniş, cəmi 0.00 ₼");
    w->close();
    // 2001 payments of 1 ₼, the oldest on the first day: it is left out and not summed.
    db().conn().run(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO supplier_payments(id, supplier_id, created_at, amount, method) "
        "SELECT 'p' || i, ?, printf('2025-01-01T00:%02d:%02d', i / 60, i % 60), 1, 'Nəğd' FROM n",
        {alfa});
    // The limit of 2000 applies to the supplier's payments and not to receipts. The table thus has
    // 2000 + 1 rows and the sum is 2000 x 1 + 10 = 2010.
    receipt(alfa, 4, 2.5, 10);
    w = open_window(alfa);
    ASSERT_TRUE(w);
    const Texts shown = rows(*w);
    EXPECT_EQ(shown.size(), 2001u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "p0"), 0);
    EXPECT_EQ(footer(*w),
              "2001 ödəniş, cəmi 2,010.00 ₼   •   yalnız ən yeni 2000 firma ödənişi göstərilir "
              "və cəmlənir");
}

TEST_F(PaymentsWindowTest, ADoubleClickOnARowCorrectsItOnAHeadingNothing) {
    const std::string pid = payment(alfa, 40);
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    // Five pixels from the top lies in the heading, where a double click must not open a
    // correction.
    double_click(*w, 5);
    EXPECT_FALSE(PaymentEditDialog::open_now());
    // bbox gives x, y, width and height, and an empty answer when the row is not visible, hence
    // the check of the size. The middle of the row is y plus half the height.
    const Texts box = ui::split_list(w->tree->call("bbox", {pid}));
    ASSERT_EQ(box.size(), 4u);
    double_click(*w, std::stoi(box[1]) + std::stoi(box[3]) / 2);
    auto d = PaymentEditDialog::open_now();
    ASSERT_TRUE(d);
    // Closed before the keyboard is tried, so the dialog found at the end can only come from
    // Return.
    d->close();
    loop::settle();
    // Return in the table corrects the focused row.
    w->tree->select_only(pid);
    ASSERT_TRUE(loop::give_focus(w->tree->path()));
    ui::Tk::get().call({"event", "generate", w->tree->path(), "<Return>"});
    loop::settle();
    EXPECT_TRUE(PaymentEditDialog::open_now());
}

TEST_F(PaymentsWindowTest, NoRowChosenDoesNothingAndEscapeCloses) {
    payment(alfa, 40);
    const std::string rid = receipt(alfa, 4, 2.5, 10);
    auto w = open_window(alfa);
    ASSERT_TRUE(w);
    // Counted before the buttons are pressed: with no row chosen they must ask nothing, change no
    // paid amount and write nothing to the log.
    const int64_t audits = audit_count();
    w->edit_btn->invoke();
    w->delete_btn->invoke();
    loop::settle();
    EXPECT_FALSE(PaymentEditDialog::open_now());
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_TRUE(dialogs->prompts.empty());
    EXPECT_EQ(audit_count(), audits);
    EXPECT_EQ(receipt_paid(rid), 10);
    // Sent to the window itself rather than to the table, so closing does not depend on a chosen
    // row.
    ui::Tk::get().call({"event", "generate", w->win->path(), "<Escape>"});
    loop::settle();
    EXPECT_FALSE(SupplierPaymentsWindow::open_now());
    EXPECT_EQ(toplevel_titled("Ödənişlər — Alfa MMC"), "");
}

}  // namespace varokan::app::suppliers_test
