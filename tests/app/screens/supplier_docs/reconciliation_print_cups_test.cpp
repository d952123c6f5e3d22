// The reconciliation statement's "🖨  Çapa ver" through the real print layer: a print
// server of the test's own (tests/platform/private_cups.h) with a raw receipt queue whose
// device writes the job into a file, where every line of the statement arrives. Skipped
// where no print server can run (cupsd missing, or not root).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/screens/supplier_docs/reconciliation_text.h"
#include "app/screens/supplier_docs/reconciliation_window.h"
#include "devices/charsets.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"

namespace varokan::app::suppliers_test {
namespace {

class StatementOnCups : public SuppliersTest {
  protected:
    void SetUp() override {
        SuppliersTest::SetUp();
        queue = std::make_unique<varokan::testing::CupsReceiptQueue>(*window);
        if (!queue->skip.empty()) GTEST_SKIP() << queue->skip;
        ASSERT_TRUE(queue->added) << queue->cups->log();
    }
    void TearDown() override {
        if (auto r = ReconciliationWindow::open_now()) r->close();
        loop::settle();
        SuppliersTest::TearDown();
    }
    std::unique_ptr<varokan::testing::CupsReceiptQueue> queue;
};

TEST_F(StatementOnCups, TheStatementReachesThePrinterLineByLine) {
    const std::string sid = supplier("Şərq Qida MMC");
    receipt(sid, 10, 1.25, 5, "QA-77");
    payment(sid, 4.5);
    _supplier_ledger_window(*window, sid);
    loop::settle();
    auto w = ReconciliationWindow::open_now();
    ASSERT_TRUE(w);
    const std::string text = w->text();
    ASSERT_NE(text.find("QA-77"), std::string::npos) << text;
    w->print_btn->invoke();
    const std::string got = queue->printed();
    ASSERT_FALSE(got.empty()) << queue->cups->log();
    // Laid out for the shop's 40-column receipt: every figure of every row arrives whole.
    const std::string printed = fit_to_width(text, 40);
    for (size_t at = 0, end; at < printed.size(); at = end + 1) {
        end = std::min(printed.find('\n', at), printed.size());
        const std::string line = devices::encode_receipt(printed.substr(at, end - at), "ascii");
        EXPECT_NE(got.find(line + "\n"), std::string::npos) << line;
    }
    for (const char* figure : {"12.50", "7.50", "4.50", "3.00"})
        EXPECT_NE(got.find(figure), std::string::npos) << figure;
    EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
}

}  // namespace
}  // namespace varokan::app::suppliers_test
