// The centre and a branch as two installations in their own processes, through the relay:
// the branch joins by code, both show the same digits, the centre approves, and a centre
// price reaches the branch's database.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "net/filial/sync_cycle.h"
#include "tests/filial/relay_fixture.h"

namespace varokan::testing {
namespace {

using namespace filial;

// The branch's process: joins with `code`, writes its digits to `out`, waits for the
// approval, syncs and checks the centre's price. Its exit code tells how far it came.
int branch_process(const std::string& code, int out) {
    try {
        Shop shop("Nərimanov");
        if (join_start(*shop.store, code)["ok"] != true) return 10;
        for (int i = 0; i < 600; ++i) {
            const Record r = join_poll(*shop.store);
            if (r["status"] == "offered" && !text_of(r["check"]).empty()) {
                const std::string digits = text_of(r["check"]) + "\n";
                if (::write(out, digits.data(), digits.size()) != static_cast<ssize_t>(digits.size())) return 11;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (int i = 0; i < 600 && !on(*shop.store); ++i) {
            join_poll(*shop.store);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!on(*shop.store)) return 12;
        if (sync(*shop.store, "Kassir")["ok"] != true) return 13;
        for (const Record& p : *shop.store->products())
            if (p["name"] == "Çay" && p["price"] == 4.25) return 0;
        return 14;
    } catch (...) {
        return 15;
    }
}

class TwoProcessesTest : public RelayTest {};

TEST_F(TwoProcessesTest, BranchJoinsComparesDigitsAndGetsTheCentresPrice) {
    ASSERT_EQ(create(*centre->store, "Şəbəkə", "Mərkəz")["ok"], true);
    centre->add("Çay", 4.25, 30, "4760001");
    ASSERT_EQ(sync(*centre->store, "Admin")["ok"], true);
    const std::string code = text_of(invite_new(*centre->store, "Nərimanov")["code"]);
    int pipe_fd[2];
    ASSERT_EQ(::pipe(pipe_fd), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fd[0]);
        ::_exit(branch_process(code, pipe_fd[1]));
    }
    ::close(pipe_fd[1]);
    Record ready;
    for (int i = 0; i < 600 && ready.is_null(); ++i) {
        const Record list = requests_pending(*centre->store);
        for (const Record& it : list["items"])
            if (it["state"] == "ready") ready = it;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(ready.is_null());
    char buf[16] = {0};
    ASSERT_EQ(::read(pipe_fd[0], buf, 7), 7);
    EXPECT_EQ(std::string(buf, 6), text_of(ready["check"]));  // the same digits on both screens
    ASSERT_EQ(request_answer(*centre->store, text_of(ready["rid"]), text_of(ready["A"]))["ok"], true);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipe_fd[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace varokan::testing
