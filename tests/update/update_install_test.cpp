/*
 * Checks the steps around an installation: what must happen before it starts, what is recorded
 * when it fails, and how the process hands over to the new program. A recorder supplies the
 * callbacks and writes them into one log, so comparing that log proves both which steps ran and in
 * what order. The last tests work with a real child process and with program paths instead.
 */
#include "update/update_install.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace varokan::update {
namespace {

// Records every step the sequence takes, in order.
struct Recorder {
    bool holds_database = true, backup_fails = false, audit_fails = false;
    std::size_t cart = 0;
    std::vector<bool> answers;  // given to the questions in turn
    std::vector<std::string> log;

    // The callbacks keep a pointer to this recorder, so it must outlive the returned steps.
    // holds_database is copied now, while the other settings are read when a callback runs.
    InstallSteps steps() {
        InstallSteps s;
        s.holds_database = holds_database;
        s.backup = [this] {
            log.push_back("backup");
            // Thrown after the log entry, so a failed copy still shows up as "backup".
            if (backup_fails) throw std::runtime_error("disk dolub");
            return std::string("/b/copy.db");
        };
        s.ask = [this](const std::string& q) {
            log.push_back("ask: " + q);
            // A question with no prepared answer gets no, and its text stays in the log, where the
            // comparison reveals it.
            const bool a = answers.empty() ? false : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return a;
        };
        s.cart_lines = [this] { return cart; };
        s.audit = [this](const std::string& action, const std::string& details) {
            // Thrown before the log entry, unlike the backup, so a failed audit leaves no audit
            // line.
            if (audit_fails) throw std::runtime_error("jurnal bağlıdır");
            log.push_back("audit: " + action + " | " + details);
        };
        s.error = [this](const std::string& text) { log.push_back("error: " + text); };
        return s;
    }
};

const std::string COPY_Q = "ask: Baza nüsxəsi alınmadı:\ndisk dolub\n\nYenə də davam edilsin?";
const std::string CART_Q = "ask: Səbətdə vurulmamış mallar var — itəcək.\n\nYenə də yenilənsin?";
const std::string AUDIT = "audit: Proqram yenilənir | 2.09 → 2.10";

TEST(UpdateInstall, StepsFollowTheAnswers) {
    // Answers are used up in order: in the third case the first yes is for the failed copy and the
    // second for the cart. Without the database there is no backup step, and a no ends the
    // sequence before the audit line is written.
    struct Case {
        const char* name;
        bool holds, backup_fails;
        std::size_t cart;
        std::vector<bool> answers;
        bool goes_on;
        std::vector<std::string> log;
    } cases[] = {
        {"copy, empty cart", true, false, 0, {}, true, {"backup", AUDIT}},
        {"LAN client asks only about the cart", false, false, 2, {true}, true, {CART_Q, AUDIT}},
        {"failed copy, go on, cart yes", true, true, 1, {true, true}, true, {"backup", COPY_Q, CART_Q, AUDIT}},
        {"failed copy, stop", true, true, 1, {false}, false, {"backup", COPY_Q}},
        {"copy kept, cart no", true, false, 3, {false}, false, {"backup", CART_Q}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.holds_database = c.holds;
        r.backup_fails = c.backup_fails;
        r.cart = c.cart;
        r.answers = c.answers;
        EXPECT_EQ(prepare_install(r.steps(), "2.09", "2.10"), c.goes_on);
        EXPECT_EQ(r.log, c.log);
    }
}

TEST(UpdateInstall, AuditThatFailsStopsBeforeAnythingRuns) {
    Recorder r;
    r.audit_fails = true;
    // No start row means no installation: the sequence shows the error and returns false, although
    // the backup went well.
    EXPECT_FALSE(prepare_install(r.steps(), "2.09", "2.10"));
    EXPECT_EQ(r.log, (std::vector<std::string>{"backup", "error: Quraşdırıcı işə düşmədi:\njurnal bağlıdır"}));
}

TEST(UpdateInstall, FailedInstallIsJournalledBesideTheStartRow) {
    Recorder r;
    const std::string why = "Quraşdırıcı işə düşmədi — administrator icazəsi verilmədi";
    install_failed(r.steps(), "2.10", why);
    EXPECT_EQ(r.log, (std::vector<std::string>{"audit: Yeniləmə alınmadı | 2.10: " + why,
                                               "error: Quraşdırıcı işə düşmədi:\n" + why}));
    // With the journal failing as well, the user must still see the error, and the second failure
    // must not escape.
    Recorder closed;
    closed.audit_fails = true;
    install_failed(closed.steps(), "2.10", why);
    EXPECT_EQ(closed.log, (std::vector<std::string>{"error: Quraşdırıcı işə düşmədi:\n" + why}));
}

}  // namespace
}  // namespace varokan::update

#include <sys/wait.h>
#include <unistd.h>

namespace varokan::update {
namespace {

// The new program takes this process's place: its exit code is the process's.
TEST(UpdateInstall, InstalledProgramTakesThePlaceOfThisProcess) {
    // Success replaces the whole process, so it is tried in a child and the test runner stays
    // alive.
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            // Returns only by throwing. The child then leaves with 1, which differs from the
            // shell's 7, and _exit skips the runner's exit handlers in the copy.
            start_in_place({"/bin/sh", "-c", "exit 7"});
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 7);
    // A missing program and an empty command throw in this process, which therefore goes on
    // running.
    EXPECT_THROW(start_in_place({"/nonexistent/varokan"}), UpdateError);
    EXPECT_THROW(start_in_place({}), UpdateError);
}

TEST(UpdateInstall, OnlyAnInstalledProgramUpdatesItself) {
    // "/usr/../home/u/market" begins like an installed path but leads elsewhere, so comparing the
    // prefix alone is not enough. Relative and empty paths do not count as installed.
    const struct {
        const char* path;
        bool installed;
    } cases[] = {
        {"/usr/bin/varokan-market", true},
        {"/opt/varokan/market", true},
        {"/work/wt/x/build/market/market", false},
        {"/usr/../home/u/market", false},
        {"usr/bin/market", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(installed_path(c.path), c.installed) << c.path;
    EXPECT_FALSE(running_program_path().empty());
    EXPECT_FALSE(installed_path(running_program_path()));  // a test runs from its build folder
}

}  // namespace
}  // namespace varokan::update
