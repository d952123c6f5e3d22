// One supplier's documents window over the suppliers test window: its rows and debt, a
// cancelled receipt muted, the statement and payment opened from it, and a picture.
#include <gtest/gtest.h>

#include "app/list_tables/table_tree.h"
#include "app/till_port.h"
#include "app/screens/supplier_docs/reconciliation_window.h"
#include "app/screens/supplier_docs/supplier_docs_rows.h"
#include "app/screens/supplier_docs/supplier_docs_window.h"
#include "store/editions.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "ui/label.h"

namespace varokan::app::suppliers_test {
namespace {

class SupplierDocsWindowTest : public SuppliersTest {
  protected:
    void TearDown() override {
        if (auto r = ReconciliationWindow::open_now()) r->close();
        if (auto w = SupplierDocsWindow::open_now()) w->close();
        loop::settle();
        SuppliersTest::TearDown();
    }
    std::shared_ptr<SupplierDocsWindow> open_window(const std::string& id) {
        _supplier_docs_window(*window, id);
        loop::settle();
        return SupplierDocsWindow::open_now();
    }
};

TEST_F(SupplierDocsWindowTest, ListsTheSuppliersDocumentsWithTheRunningDebt) {
    EXPECT_FALSE(open_window("no-such-supplier"));
    const std::string sid = supplier("Şərq Qida MMC");
    const std::string other = supplier("Şərq Qida MMC filialı");
    const std::string kept = receipt(sid, 10, 1.25, 5, "QA-77");
    const std::string gone = receipt(sid, 4, 2, 0, "QA-78");
    receipt(other, 1, 1);
    ASSERT_TRUE(store().cancel_receipt(gone).is_null());
    const std::string paid = payment(sid, 4.5);

    auto w = open_window(sid);
    ASSERT_TRUE(w);
    const Texts rows = w->tree->items();
    ASSERT_EQ(rows.size(), 3u) << "the other supplier's receipt is not listed";
    EXPECT_NE(std::find(rows.begin(), rows.end(), "receipt:" + kept), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "payment:" + paid), rows.end());
    const Texts cancelled = w->tree->values("receipt:" + gone);
    EXPECT_EQ(cancelled[1], "Qaimə ləğvi");
    EXPECT_NE(w->tree->call("item", {"receipt:" + gone, "-tags"}).find(OFF_TAG), std::string::npos);
    EXPECT_EQ(w->tree->call("item", {"receipt:" + kept, "-tags"}).find(OFF_TAG), std::string::npos);
    EXPECT_EQ(w->tree->values("payment:" + paid)[4], fmt_money(3.0));
    EXPECT_EQ(text_of(w->debt->cget("text")), "Borcumuz: " + fmt_money(3.0));
    loop::screenshot("supplier_docs_window", w->win->path());

    // A payment recorded meanwhile shows when the window is refreshed.
    payment(sid, 3);
    w->on_change();
    EXPECT_EQ(text_of(w->debt->cget("text")), "Borc yoxdur");
    EXPECT_EQ(w->tree->items().size(), 4u);

    w->statement_btn->invoke();
    loop::settle();
    auto statement = ReconciliationWindow::open_now();
    ASSERT_TRUE(statement);
    EXPECT_EQ(statement->output_name(), "uzlesme_Şərq Qida MMC");
    EXPECT_TRUE(SupplierDocsWindow::open_now()) << "the documents stay open behind it";
}

// The row's actions for an administrator: a payment deleted through the journal's own
// deletion shows gone here at once, a cancelled receipt re-activated, a stock document
// never deleted, and double click on a receipt taking it to the receipt editor.
TEST_F(SupplierDocsWindowTest, AnAdministratorsRowActions) {
    const std::string sid = supplier("Şərq Qida MMC");
    const std::string kept = receipt(sid, 10, 1.25, 0, "QA-77");
    const std::string gone = receipt(sid, 4, 2, 0, "QA-78");
    ASSERT_TRUE(store().cancel_receipt(gone).is_null());
    const std::string paid = payment(sid, 4.5);
    const std::string ret = store().add_stock_doc(
        "supplier_return", Record::array({Record{{"product_id", milk["id"]}, {"quantity", 1}}}), sid);

    auto w = open_window(sid);
    ASSERT_TRUE(w);
    w->delete_doc("payment:" + paid);
    loop::settle();
    EXPECT_TRUE(store().list_supplier_payments(sid).empty()) << "the payment is deleted in the store";
    const Texts rows = w->tree->items();
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "payment:" + paid), rows.end()) << "and gone from the window";

    dialogs->messages.clear();
    w->delete_doc("stockdoc:" + ret);
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(text_of(store().get_stock_doc(ret)["status"]), "completed");

    w->restore_doc("receipt:" + gone);
    loop::settle();
    EXPECT_EQ(text_of(store().get_receipt(gone)["status"]), "completed");
    EXPECT_NE(w->tree->values("receipt:" + gone)[1], "Qaimə ləğvi") << "refreshed after re-activation";

    w->open_doc("no-such:row");
    EXPECT_TRUE(SupplierDocsWindow::open_now()) << "a key no longer listed does nothing";
    w->open_doc("receipt:" + kept);
    loop::settle();
    EXPECT_FALSE(SupplierDocsWindow::open_now()) << "the window makes way for the receipt editor";
    EXPECT_EQ(window->view_now(), "receiving");
    EXPECT_TRUE(window->memory().recv.edit.open());
}

// A cashier only looks: a receipt opens in its viewer, deletion is refused by the journal's
// operation with its own message, re-activation does nothing.
TEST_F(SupplierDocsWindowTest, ACashierOnlyOpensDocuments) {
    const std::string sid = supplier("Şərq Qida MMC");
    const std::string kept = receipt(sid, 10, 1.25, 0, "QA-77");
    const std::string gone = receipt(sid, 4, 2, 0, "QA-78");
    ASSERT_TRUE(store().cancel_receipt(gone).is_null());
    sign_in("kassir1", "Kassir", "Nigar Əliyeva");

    auto w = open_window(sid);
    ASSERT_TRUE(w);
    w->open_doc("receipt:" + kept);
    loop::settle();
    EXPECT_TRUE(SupplierDocsWindow::open_now()) << "no editor for a cashier: the viewer opens over it";
    EXPECT_FALSE(toplevel_titled("Qaimə").empty()) << "the receipt's viewer";
    w->delete_doc("receipt:" + kept);
    loop::settle();
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(), "info|Sənəd|Sənədləri yalnız Admin silə bilər.");
    EXPECT_EQ(text_of(store().get_receipt(kept)["status"]), "completed");
    w->restore_doc("receipt:" + gone);
    EXPECT_EQ(text_of(store().get_receipt(gone)["status"]), "cancelled");
}

// A new receipt for this supplier: an empty receipt is started with its name, one already
// begun keeps its own supplier.
TEST_F(SupplierDocsWindowTest, ANewReceiptForTheSupplier) {
    const std::string sid = supplier("Şərq Qida MMC");
    window->allowed.push_back("receiving");
    auto w = open_window(sid);
    ASSERT_TRUE(w && w->receipt_btn);
    w->receipt_btn->invoke();
    loop::settle();
    EXPECT_FALSE(SupplierDocsWindow::open_now());
    EXPECT_EQ(window->view_now(), "receiving");
    ReceivingState& recv = window->memory().recv;
    EXPECT_EQ(recv.recv_tab, "Yeni qəbul");
    EXPECT_EQ(recv._recv_last_supplier, "Şərq Qida MMC");

    supplier("Başqa firma");
    recv._recv_last_supplier = "Başqa firma";
    recv.recv_lines.push_back(_recv_new_line(milk));
    open_window(sid)->receipt_btn->invoke();
    loop::settle();
    EXPECT_EQ(recv._recv_last_supplier, "Başqa firma");
    EXPECT_EQ(recv.recv_lines.size(), 1u);
}

}  // namespace
}  // namespace varokan::app::suppliers_test
