// The editions' entries on a new installation: the first administrator's starting
// password and the service code reach a pipe or a file at once, while the program still
// runs, and they are the ones the installation keeps.
#include "app/program_entry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "store/installation.h"
#include "store/users_audit.h"
#include "tests/edition_programs.h"
#include "tests/store/store_fixture.h"

extern char** environ;

namespace varokan::app {
namespace {

using Clock = std::chrono::steady_clock;

// A started program, killed and reaped when the test is done with it.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    bool running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }
};

// Starts `exe` on the data folder `folder` with its standard output on `out_fd`; the
// installation file is the folder's own, whatever the tests' environment names.
void spawn(Child& child, const std::string& exe, const std::string& folder, int out_fd) {
    std::vector<std::string> env_text = varokan::testing::environment_without("VAROKAN_INSTALL_FILE");
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string arg0 = exe, arg1 = folder;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&child.pid, exe.c_str(), &actions, nullptr, argv, env.data()), 0) << exe;
    posix_spawn_file_actions_destroy(&actions);
}

bool complete(const std::string& out) {
    const size_t code = out.find("Servis kodu");
    return code != std::string::npos && out.find('\n', code) != std::string::npos;
}

// What arrives on the pipe's read end within `seconds`, until the notice is complete.
std::string read_pipe(int fd, int seconds) {
    std::string out;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!complete(out) && Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[512];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string read_file(const std::string& path, int seconds) {
    std::string out;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!complete(out = file_text(path)) && Clock::now() < end) usleep(50 * 1000);
    return out;
}

// The text between `mark` and the next `stop` in `text`; "" when the mark is missing.
std::string after_mark(const std::string& text, const std::string& mark, char stop) {
    const size_t at = text.find(mark);
    if (at == std::string::npos) return "";
    const size_t from = at + mark.size();
    return text.substr(from, text.find(stop, from) - from);
}

TEST(ProgramEntry, ANewInstallationsNoticeReachesAPipeOrAFileWhileTheProgramRuns) {
    // A data folder that does not exist yet is made (the last case).
    struct Case {
        std::string edition, exe;
        bool to_file;
        std::string sub = "";
    } cases[] = {{"restoran", varokan::testing::restoran_program(), false},
                 {"restoran", varokan::testing::restoran_program(), true},
                 {"market", varokan::testing::market_program(), false},
                 {"market", varokan::testing::market_program(), true},
                 {"geyim", varokan::testing::geyim_program(), false},
                 {"restoran", varokan::testing::restoran_program(), false, "yeni/qovluq"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition + (c.to_file ? " > file" : " | pipe") + " " + c.sub);
        testing::TempDir top;
        const std::string folder_path =
            c.sub.empty() ? top.path().string() : (top.path() / c.sub).string();
        std::string out;
        {
            Child child;
            if (c.to_file) {
                const std::string log = top.file("out.txt");
                const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ASSERT_GE(fd, 0);
                spawn(child, c.exe, folder_path, fd);
                close(fd);
                out = read_file(log, 30);
            } else {
                int fds[2];
                ASSERT_EQ(pipe(fds), 0);
                spawn(child, c.exe, folder_path, fds[1]);
                close(fds[1]);
                out = read_pipe(fds[0], 30);
                close(fds[0]);
            }
            // The text came while the program runs; it is then killed, never ending normally.
            EXPECT_TRUE(child.running()) << out;
        }
        ASSERT_TRUE(complete(out)) << "arrived: '" << out << "'";

        const Record inst = Record::parse(file_text(folder_path + "/varokan_install.json"));
        const Record& admin = inst["starting_users"][0];
        EXPECT_EQ(after_mark(out, "İlk giriş: istifadəçi \"", '"'), text_of(admin["username"]));
        EXPECT_EQ(after_mark(out, "başlanğıc şifrə \"", '"'), text_of(admin["password"]));
        const std::string code = after_mark(out, "saxlayın): ", '\n');
        EXPECT_EQ(code.size(), 8u) << code;
        EXPECT_TRUE(verify_password(code, text_of(inst["service_login"]["salt"]),
                                    text_of(inst["service_login"]["hash"])));
    }
}

TEST(ProgramEntryNotice, ANewInstallationTellsItsFiscalSettingsPasswordOnceAndKeepsItsHash) {
    const Installation made = new_installation();
    const std::string mark = "Vergi kassası ayarlarının parolu (yalnız indi göstərilir, yazıb saxlayın): ";
    const std::string notice = new_installation_notice(made);
    ASSERT_NE(notice.find(mark + made.new_fiscal_code + "\n"), std::string::npos) << notice;
    EXPECT_TRUE(fiscal_lock_ok(made.new_fiscal_code, made.fiscal_lock));
    Installation read = made;  // as read back from its file: no password in the clear
    read.new_fiscal_code.clear();
    EXPECT_EQ(new_installation_notice(read).find("Vergi kassası"), std::string::npos);
}

}  // namespace
}  // namespace varokan::app
