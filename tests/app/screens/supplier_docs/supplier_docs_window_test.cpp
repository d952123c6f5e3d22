// One supplier's documents window over the suppliers test window: its rows and debt, a
// cancelled receipt muted, the statement and payment opened from it, and a picture.
#include <gtest/gtest.h>

#include "app/list_tables/table_tree.h"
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

}  // namespace
}  // namespace varokan::app::suppliers_test
