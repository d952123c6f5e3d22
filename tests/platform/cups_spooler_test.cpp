// The CUPS spooler against a print server of the test's own (tests/platform/private_cups.h).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/printing.h"
#include "tests/platform/private_cups.h"

namespace varokan::platform {
namespace {

using testing::find_program;
using testing::PrivateCups;
using testing::wait_for_file;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class CupsSpooler : public ::testing::Test {
  protected:
    void SetUp() override {
        if (find_program("cupsd").empty() || find_program("lpadmin").empty())
            GTEST_SKIP() << "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
        if (geteuid() != 0)
            GTEST_SKIP() << "the private print server runs its device as root: run as root";
        cups_ = std::make_unique<PrivateCups>();
        spooler_ = make_system_spooler(3000, cups_->socket());
        ASSERT_TRUE(cups_->wait_ready(*spooler_)) << cups_->log();
        ASSERT_EQ(
            cups_->lpadmin({"-p", "T", "-v", "capture:" + cups_->file("out.bin").string(), "-E"}),
            0)
            << cups_->log();
    }

    std::unique_ptr<PrivateCups> cups_;
    std::unique_ptr<Spooler> spooler_;
};

TEST_F(CupsSpooler, RawJobArrivesByteForByte) {
    std::string bytes;
    for (int round = 0; round < 300; ++round)  // every byte value, beyond one write chunk
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    spooler_->send_raw("T", "Varokan", bytes);
    const std::string out = wait_for_file(cups_->file("out.bin"));
    EXPECT_EQ(out.size(), bytes.size()) << cups_->log();
    EXPECT_TRUE(out == bytes);
}

TEST_F(CupsSpooler, PdfToARawQueueIsRefusedRatherThanPrintedAsGarbage) {
    try {
        spooler_->send_pdf("T", "Varokan", "%PDF-1.5\n");
        ADD_FAILURE() << "no error";
    } catch (const SpoolerError& e) {
        EXPECT_EQ(e.stage(), SpoolerError::Stage::Open);
        EXPECT_NE(e.reason().find("CUPS sürücüsü yoxdur"), std::string::npos) << e.reason();
    }
    EXPECT_FALSE(std::filesystem::exists(cups_->file("out.bin")));
}

TEST_F(CupsSpooler, ListsItsPrintersAndTheDefault) {
    EXPECT_EQ(spooler_->printers(), std::vector<std::string>{"T"});
    ASSERT_EQ(cups_->lpadmin({"-d", "T"}), 0);
    EXPECT_EQ(spooler_->default_printer(), "T");
    EXPECT_EQ(spooler_->problem(), "");
}

TEST_F(CupsSpooler, UnknownPrinterOrAPathForANameIsNotOpened) {
    for (const char* name : {"NoSuch", "../printers/T", "T/../../admin", "T?x", "T x"}) {
        try {
            spooler_->send_raw(name, "Varokan", "x");
            ADD_FAILURE() << "no error for " << name;
        } catch (const SpoolerError& e) {
            EXPECT_EQ(e.stage(), SpoolerError::Stage::Open) << name;
            EXPECT_FALSE(e.reason().empty()) << name;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(cups_->file("out.bin")));
}

// A server that takes the connection and never answers must not hold the caller longer
// than the time limit.
TEST(CupsTimeouts, SilentServerGivesUpWithinTheTimeLimit) {
    std::string pattern = (fs::temp_directory_path() / "varokan-mute-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string path = (dir / "mute.sock").string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(fd, 8), 0);
    const auto spooler = make_system_spooler(500, path);
    const auto start = std::chrono::steady_clock::now();
    try {
        spooler->send_raw("T", "Varokan", "x");
        ADD_FAILURE() << "no error";
    } catch (const SpoolerError& e) {
        EXPECT_EQ(e.reason(), "Çap serveri vaxtında cavab vermədi");
    }
    // Each request waits at least its first second on this server; the operation stops
    // at the first wait after the time limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    const auto listed = std::chrono::steady_clock::now();
    EXPECT_THROW(spooler->printers(), SpoolerError);
    EXPECT_LT(std::chrono::steady_clock::now() - listed, 4s);
    close(fd);
    fs::remove_all(dir);
}

TEST(CupsTimeouts, MissingServerIsAProblemNotAHang) {
    const auto spooler = make_system_spooler(500, "/nonexistent/varokan/cups.sock");
    EXPECT_FALSE(spooler->available());
    EXPECT_NE(spooler->problem().find("/nonexistent/varokan/cups.sock"), std::string::npos);
    EXPECT_EQ(spooler->default_printer(), "");
    EXPECT_EQ(spooler->page_size("T"), std::nullopt);
    EXPECT_THROW(spooler->printers(), SpoolerError);
}

}  // namespace
}  // namespace varokan::platform
