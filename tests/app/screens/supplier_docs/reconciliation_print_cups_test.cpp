// The reconciliation statement's "🖨  Çapa ver" through the real print layer: a print
// server of the test's own (tests/platform/private_cups.h) with a raw receipt queue whose
// device writes the job into a file, where every line of the statement arrives. Skipped
// where no print server can run (cupsd missing, or not root).
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "app/screens/supplier_docs/reconciliation_text.h"
#include "app/screens/supplier_docs/reconciliation_window.h"
#include "devices/charsets.h"
#include "platform/printing.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "tests/platform/private_cups.h"

namespace varokan::app::suppliers_test {
namespace {

using varokan::testing::find_program;
using varokan::testing::PrivateCups;

class StatementOnCups : public SuppliersTest {
  protected:
    void SetUp() override {
        SuppliersTest::SetUp();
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
    }
    void TearDown() override {
        if (auto r = ReconciliationWindow::open_now()) r->close();
        loop::settle();
        SuppliersTest::TearDown();
    }
    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<platform::Spooler> spooler_;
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
    const std::string got = varokan::testing::wait_for_file(cups_->file("cek.bin"));
    ASSERT_FALSE(got.empty()) << cups_->log();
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
