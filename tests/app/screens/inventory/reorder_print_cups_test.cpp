// The reorder list's "🖨  Çek" through the real print layer: a print server of the test's
// own (tests/platform/private_cups.h) with a raw receipt queue whose device writes the job
// into a file, where every line of the order arrives. Skipped where no print server can
// run (cupsd missing, or not root).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/screens/inventory/reorder_dialog.h"
#include "devices/charsets.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/screens/inventory/stock_windows_fixture.h"

namespace varokan::app::stock_test {
namespace {

class ReorderOnCups : public StockWindowsTest {
  protected:
    void SetUp() override {
        StockWindowsTest::SetUp();
        queue = std::make_unique<varokan::testing::CupsReceiptQueue>(*window);
        if (!queue->skip.empty()) GTEST_SKIP() << queue->skip;
        ASSERT_TRUE(queue->added) << queue->cups->log();
        add("Süd 1L", 1, 4);
        add("Çay", 0, 2);
    }
    std::unique_ptr<varokan::testing::CupsReceiptQueue> queue;
};

TEST_F(ReorderOnCups, TheOrderReachesTheReceiptPrinterLineByLine) {
    auto d = ReorderDialog::_reorder_dialog(*window);
    loop::settle();
    const std::string text = d->build_text();
    d->print();
    const std::string got = queue->printed();
    ASSERT_FALSE(got.empty()) << queue->cups->log();
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = std::min(text.find('\n', at), text.size());
        const std::string line = devices::encode_receipt(text.substr(at, end - at), "ascii");
        EXPECT_NE(got.find(line + "\n"), std::string::npos) << line;
    }
    EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
    d->close();
}

}  // namespace
}  // namespace varokan::app::stock_test
