// The CUPS spooler against a print server of the test's own: a private cupsd with its
// configuration, socket and spool in a temporary folder, and a printer whose device writes
// each job into a file there. The machine's own print server is not touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/printing.h"

namespace varokan::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string find_program(const std::string& name) {
    for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        const fs::path path = fs::path(dir) / name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

void write_file(const fs::path& path, const std::string& text, fs::perms perms) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, perms);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs a program with its output going to `log`; returns its pid.
pid_t spawn(const std::vector<std::string>& argv, const fs::path& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) dup2(fd, 1), dup2(fd, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

int run(const std::vector<std::string>& argv, const fs::path& log) {
    const pid_t pid = spawn(argv, log);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The private print server; stopped and its folder removed when the object goes, also
// when a test fails half way.
class PrivateCups {
  public:
    PrivateCups() {
        std::string pattern = (fs::temp_directory_path() / "varokan-cups-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        dir_ = pattern;
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        for (const char* sub : {"cache", "state", "spool", "tmp", "log", "root", "bin/backend"})
            fs::create_directories(dir_ / sub);
        fs::permissions(dir_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
        // The server runs its helpers from its program folder: the system's, with a
        // backend of the test's own that writes each job to the file the device names.
        fs::create_directory_symlink("/usr/lib/cups/daemon", dir_ / "bin/daemon");
        write_file(
            dir_ / "bin/backend/capture",
            "#!/bin/sh\n"
            "[ $# -eq 0 ] && exit 0\n"
            "out=\"${DEVICE_URI#capture:}\"\n"
            "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
            "mv \"$out.part\" \"$out\"\n",
            fs::perms::owner_all);
        write_file(
            dir_ / "cupsd.conf",
            "Listen " + socket() +
                "\n"
                "LogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n",
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        const std::string d = dir_.string();
        write_file(dir_ / "cups-files.conf",
                   "ServerRoot " + d + "/root\nServerBin " + d + "/bin\nCacheDir " + d +
                       "/cache\nStateDir " + d + "/state\nRequestRoot " + d + "/spool\nTempDir " +
                       d + "/tmp\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                       "/log/access_log\nPageLog " + d +
                       "/log/page_log\n"
                       "SystemGroup root\nUser lp\nGroup lp\nFileDevice Yes\n",
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        pid_ = spawn(
            {find_program("cupsd"), "-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"},
            dir_ / "log/cupsd_output");
    }

    ~PrivateCups() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(50ms);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string socket() const { return (dir_ / "cups.sock").string(); }
    fs::path file(const std::string& name) const { return dir_ / name; }
    std::string log() const {
        return read_file(dir_ / "log/error_log") + read_file(dir_ / "log/cupsd_output");
    }

    // Waits until the server answers.
    bool wait_ready(Spooler& spooler) const {
        for (int i = 0; i < 100; ++i) {
            if (fs::exists(socket()) && spooler.available()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    int lpadmin(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {find_program("lpadmin"), "-h", socket()};
        argv.insert(argv.end(), args.begin(), args.end());
        return run(argv, dir_ / "log/lpadmin_output");
    }

  private:
    fs::path dir_;
    pid_t pid_ = -1;
};

std::string wait_for_file(const fs::path& path) {
    for (int i = 0; i < 100 && !fs::exists(path); ++i) std::this_thread::sleep_for(50ms);
    return read_file(path);
}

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
