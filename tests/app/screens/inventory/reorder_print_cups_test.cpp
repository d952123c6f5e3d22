// The reorder list's "🖨  Çek" through the real print layer: a print server of the test's
// own (tests/platform/private_cups.h) with a raw receipt queue whose device writes the job
// into a file, where every line of the order arrives. Skipped where no print server can
// run (cupsd missing, or not root).
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/screens/inventory/reorder_dialog.h"
#include "devices/charsets.h"
#include "platform/printing.h"
#include "tests/app/screens/inventory/stock_windows_fixture.h"
#include "tests/platform/private_cups.h"

namespace varokan::app::stock_test {
namespace {

using varokan::testing::find_program;
using varokan::testing::PrivateCups;

class ReorderOnCups : public StockWindowsTest {
  protected:
    void SetUp() override {
        StockWindowsTest::SetUp();
        if (find_program("cupsd").empty() || find_program("lpadmin").empty())
            GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
        if (geteuid() != 0) GTEST_SKIP() << "the private print server needs root";
        cups_ = std::make_unique<PrivateCups>();
        spooler_ = platform::make_system_spooler(3000, cups_->socket());
        if (!cups_->wait_ready(*spooler_)) GTEST_SKIP() << "cupsd did not start: " << cups_->log();
        ASSERT_EQ(cups_->lpadmin({"-p", "Cek", "-v", "capture:" + cups_->file("cek.bin").string(), "-E"}), 0)
            << cups_->log();
        platform::Platform os = platform::system_platform();
        os.spooler = spooler_.get();
        window->set_os(os);
        window->settings["receipt_print_mode"] = "escpos";
        window->settings["receipt_printer"] = "Cek";
        add("Süd 1L", 1, 4);
        add("Çay", 0, 2);
    }
    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<platform::Spooler> spooler_;
};

TEST_F(ReorderOnCups, TheOrderReachesTheReceiptPrinterLineByLine) {
    auto d = ReorderDialog::_reorder_dialog(*window);
    loop::settle();
    const std::string text = d->build_text();
    d->print();
    const std::string got = varokan::testing::wait_for_file(cups_->file("cek.bin"));
    ASSERT_FALSE(got.empty()) << cups_->log();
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
