// A sale's receipt, a text and the drawer pulse through the real print layer: a print
// server of the test's own (tests/platform/private_cups.h) with a raw receipt queue whose
// device writes every job into a file, checked byte for byte. Skipped where no print
// server can run (cupsd missing, or not root).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/charsets.h"
#include "devices/escpos.h"
#include "platform/printing.h"
#include "tests/app/receipt_printing_fixture.h"
#include "tests/platform/private_cups.h"

namespace varokan::app {
namespace {

using testing::find_program;
using testing::PrivateCups;
using testing::wait_for_file;
namespace fs = std::filesystem;

class ReceiptOnCups : public testing::ReceiptPrinterTest {
  protected:
    void SetUp() override {
        ReceiptPrinterTest::SetUp();
        if (find_program("cupsd").empty() || find_program("lpadmin").empty())
            GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
        if (geteuid() != 0) GTEST_SKIP() << "the private print server needs root";
        start_server();
        spooler_ = platform::make_system_spooler(3000, cups_->socket());
        if (!cups_->wait_ready(*spooler_)) GTEST_SKIP() << "cupsd did not start: " << cups_->log();
        ASSERT_EQ(cups_->lpadmin({"-p", "Cek", "-v", "capture:" + device().string(), "-E"}), 0)
            << cups_->log();
        platform::Platform os = platform::system_platform();
        os.spooler = spooler_.get();
        window->set_os(os);
        set("receipt_print_mode", "escpos");
        set("receipt_printer", "Cek");
        use_template("standart");

        const Record items = Record::array(
            {Record{{"name", "Çay Azərçay 100 q"}, {"price", 2.4}, {"quantity", 2.0}},
             Record{{"name", "Şəkər tozu 1 kq"}, {"price", 1.95}, {"quantity", 1.0}}});
        const Record sold =
            window->shop_store()->add_sale(items, 6.75, "Nəğd", "Aysel Quliyeva", "kassir1", nullptr,
                                    Record{{"cash_part", 6.75}});
        sale = window->shop_store()->get_sale(sold["id"]);
        ASSERT_TRUE(sale.is_object());
    }

    // The server's folder lies in the system's temporary folder, not the test's (whose
    // path may be too long for the server's socket).
    void start_server() {
        if (old_tmpdir)
            set_tmpdir(*old_tmpdir);
        else
            ::unsetenv("TMPDIR");
        cups_ = std::make_unique<PrivateCups>();
        set_tmpdir(tmp.string());
    }
    fs::path device() const { return cups_->file("cek.bin"); }
    // What the printer's device got for the next job.
    std::string next_job() {
        const std::string bytes = wait_for_file(device());
        fs::remove(device());
        return bytes;
    }

    // Runs one of the server's command-line tools against the private server; its output
    // is returned.
    std::string tool(const std::string& name, std::vector<std::string> args) {
        const fs::path out = cups_->file("tool_output");
        fs::remove(out);
        args.insert(args.begin(), {find_program(name), "-h", cups_->socket()});
        testing::run(args, out);
        return testing::read_file(out);
    }
    // Waits until the server has stopped the queue `printer`.
    bool stopped(const std::string& printer) {
        for (int i = 0; i < 100; ++i) {
            if (tool("lpstat", {"-p", printer}).find("disabled") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<platform::Spooler> spooler_;
    Record sale;
};

TEST_F(ReceiptOnCups, TheStyledReceiptOfASaleReachesThePrinterByteForByte) {
    window->shop_store()->set_logo(std::nullopt, Bytes{testing::picture(300, 120, 10)});
    window->shop_store()->set_meta("logo_receipt", "1");
    window->receipt_printer()._logo_cache.reset();
    EXPECT_TRUE(window->cash_desk()._print_receipt(sale));
    devices::EscposOptions options;
    options.cols = 40;
    options.logo = window->receipt_printer()._receipt_logo(40);
    ASSERT_FALSE(options.logo.empty());
    const std::string expected =
        devices::build_escpos_styled(window->receipt_printer()._receipt_escpos(sale, 40), options);
    const std::string got = next_job();
    EXPECT_EQ(got.size(), expected.size()) << cups_->log();
    EXPECT_TRUE(got == expected);
    EXPECT_NE(got.find("CEMI"), std::string::npos);  // in the receipt's ASCII letters
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(ReceiptOnCups, TheTextReceiptKeepsEveryFullLineWhole) {
    const std::string text = window->receipt_printer()._receipt_text(sale);
    EXPECT_TRUE(window->cash_desk()._print_text(text, "cek_" + text_of(sale["id"])));
    const std::string got = next_job();
    // Every line of the receipt, as long as the template is wide, arrives to its last
    // character, followed by its line feed.
    size_t full_lines = 0;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = std::min(text.find('\n', at), text.size());
        const std::string line = devices::encode_receipt(text.substr(at, end - at), "ascii");
        std::string kept = line;
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        if (line.size() == 40) ++full_lines;
        EXPECT_NE(got.find(kept + "\n"), std::string::npos) << line;
    }
    EXPECT_GT(full_lines, 3u);
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(ReceiptOnCups, TheDrawerPulseIsAJobOfItsOwnOnTheDefaultPrinter) {
    ASSERT_EQ(cups_->lpadmin({"-d", "Cek"}), 0);
    set("receipt_printer", "");
    window->cash_desk()._open_drawer(true);
    EXPECT_EQ(next_job(), std::string(devices::DRAWER_JOB));
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(window->shop_store()->list_audit(nullptr, nullptr, nullptr, "Pul qutusu açıldı (satışsız)")
                  .size(),
              1u);
}

TEST_F(ReceiptOnCups, APrinterTheServerDoesNotKnowIsReportedAndNotPrinted) {
    set("receipt_printer", "Yoxdur");
    EXPECT_FALSE(window->cash_desk()._print_receipt(sale));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "error|Çap|" + varokan::testing::printer_failed("Yoxdur"));
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(ReceiptOnCups, AStoppedQueueIsReportedEveryTimeInsteadOfHoldingTheReceipt) {
    tool("cupsdisable", {"-r", "kağız bitib", "Cek"});
    ASSERT_TRUE(stopped("Cek"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        dialogs->messages.clear();
        EXPECT_FALSE(window->cash_desk()._print_receipt(sale));
        EXPECT_EQ(dialogs->messages,
                  std::vector<std::string>{"error|Çap|" + varokan::testing::printer_failed("Cek")});
    }
    // The print server's words are for the technician, in the error log.
    EXPECT_NE(varokan::testing::error_log_text().find("Printer dayandırılıb (CUPS növbəsi işləmir): kağız bitib"),
              std::string::npos);
    EXPECT_EQ(tool("lpstat", {"-o", "Cek"}), "");  // no job waits in the queue

    tool("cupsenable", {"Cek"});
    dialogs->messages.clear();
    EXPECT_TRUE(window->cash_desk()._print_receipt(sale));
    EXPECT_FALSE(next_job().empty());
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(ReceiptOnCups, AfterItsPrinterFailedEveryFurtherReceiptIsReported) {
    // A device that cannot be written, on a queue the server stops when its printer fails
    // (the server's usual error policy).
    ASSERT_EQ(cups_->lpadmin({"-p", "Olu", "-v", "capture:/nonexistent/varokan/cek.bin", "-o",
                              "printer-error-policy=stop-printer", "-E"}),
              0);
    set("receipt_printer", "Olu");
    EXPECT_TRUE(window->cash_desk()._print_receipt(sale));  // the server took the job
    ASSERT_TRUE(stopped("Olu")) << tool("lpstat", {"-l", "-p", "Olu"}) << cups_->log();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        dialogs->messages.clear();
        EXPECT_FALSE(window->cash_desk()._print_receipt(sale));
        ASSERT_EQ(dialogs->messages.size(), 1u);
        EXPECT_EQ(dialogs->messages[0], "error|Çap|" + varokan::testing::printer_failed("Olu"));
    }
}

}  // namespace
}  // namespace varokan::app
