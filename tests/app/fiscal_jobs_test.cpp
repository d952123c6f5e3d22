// The window's fiscal jobs: a register job runs on a thread of its own and its completion
// comes on the window thread at a pick-up 250 ms later, a failure of the job arrives as
// (false, "Xəta: ..."), a new access token is saved before the completion, jobs run side by
// side, sending is never on for the restaurant edition, and the window's end waits for a
// job still under way so that its journal record is written.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/cash_desk/fiscal_desk.h"
#include "app/background/background_work.h"
#include "app/cash_desk/fiscal_answer.h"
#include "app/cash_desk/fiscal_jobs.h"
#include "app/main_window.h"
#include "devices/fiscal/fiscal_journal.h"
#include "devices/fiscal/fiscal_manager.h"
#include "tests/app/window_fixture.h"

namespace varokan::app {
namespace {

using Clock = std::chrono::steady_clock;

class FiscalRunner : public varokan::testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        window->shop_store()->set_meta("fiscal_on", "1");
        window->shop_store()->set_meta("fiscal_ip", "127.0.0.1");
    }
    // Runs `work` through the window's runner; the answers arrive in `answers`.
    void run(FiscalDesk::FiscalWork work) {
        window->cash_desk().fiscal()._fiscal_run(std::move(work),
                            [this](const Record& r) { answers.push_back(fiscal_answer(r)); });
    }
    std::vector<fiscal::FiscalResult> answers;
};

TEST_F(FiscalRunner, AJobThatEndsAtOnceIsAnsweredAtTheFirstPickUpNeverInsideTheCall) {
    const auto start = Clock::now();
    run([](fiscal::FiscalManager&, const Record&) { return fiscal_record({true, "S1"}); });
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(run_until([&] { return !answers.empty(); }, 3000, 1));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(FiscalDesk::FISCAL_POLL_MS));
    EXPECT_EQ(answers[0], fiscal::FiscalResult(true, "S1"));
}

TEST_F(FiscalRunner, AJobThatThrowsIsAnsweredAsAFailureWithItsText) {
    run([](fiscal::FiscalManager&, const Record&) -> Record { throw std::runtime_error("timed out"); });
    ASSERT_TRUE(run_until([&] { return !answers.empty(); }, 3000, 1));
    EXPECT_EQ(answers[0], fiscal::FiscalResult(false, "Xəta: timed out"));
}

TEST_F(FiscalRunner, ANewTokenIsSavedBeforeTheCompletionAndTwoJobsEachGetTheirOwnAnswer) {
    std::string token_at_done;
    window->cash_desk().fiscal()._fiscal_run(
        [](fiscal::FiscalManager& fm, const Record&) {
            fm.add_token("T-new");
            return fiscal_record({true, "first"});
        },
        [&](const Record& r) {
            token_at_done = text_of(window->cash_desk().fiscal()._fiscal().cfg()["fiscal_token"]);
            answers.push_back(fiscal_answer(r));
        });
    run([](fiscal::FiscalManager&, const Record& cfg) {
        return fiscal_record({true, "second " + text_of(cfg["fiscal_ip"])});
    });
    ASSERT_TRUE(run_until([&] { return answers.size() == 2; }, 3000, 1));
    EXPECT_EQ(token_at_done, "T-new");
    EXPECT_NE(std::find(answers.begin(), answers.end(), fiscal::FiscalResult(true, "first")),
              answers.end());
    EXPECT_NE(std::find(answers.begin(), answers.end(),
                        fiscal::FiscalResult(true, "second 127.0.0.1")),
              answers.end());
}

TEST_F(FiscalRunner, TheRestaurantEditionNeverSendsAndABlankAddressIsOff) {
    EXPECT_TRUE(window->cash_desk()._fiscal_on());
    window->shop_store()->set_meta("fiscal_ip", "  ");
    EXPECT_FALSE(window->cash_desk()._fiscal_on());
    window->shop_store()->set_meta("fiscal_ip", "127.0.0.1");
    make_window("restoran");
    open_own_store();
    EXPECT_FALSE(window->cash_desk()._fiscal_on());
}

// The program ends while the register still works on a document: the job writes its
// journal record before the window is gone.
TEST_F(FiscalRunner, TheWindowsEndWaitsForARunningJobsJournalRecord) {
    run([](fiscal::FiscalManager& fm, const Record&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        fm.journal().log("s-late", "sale", "ok", nullptr, Record{{"long_id", "L1"}});
        return fiscal_record({true, "L1"});
    });
    window.reset();
    EXPECT_TRUE(fiscal::FiscalJournal(data_dir()).doc_of("s-late", "sale").has_value());
}

TEST(FiscalJobs, WaitingEndsWithTheJobsOrAtTheTimeLimit) {
    FiscalJobs jobs;
    std::atomic<bool> ended{false};
    jobs.started(std::make_shared<BackgroundJob>([&]() -> Record {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ended = true;
        return nullptr;
    }));
    EXPECT_EQ(jobs.running(), 1u);
    EXPECT_FALSE(jobs.wait(0.05));
    EXPECT_TRUE(jobs.wait(5.0));
    EXPECT_TRUE(ended);
    EXPECT_EQ(jobs.running(), 0u);
}

TEST(FiscalJobs, AResendAskedForWhileOneRunsJoinsItAndHearsItsEnd) {
    FiscalJobs jobs;
    std::vector<int> heard;
    EXPECT_TRUE(jobs.resend_begins([&] { heard.push_back(1); }));
    EXPECT_FALSE(jobs.resend_begins([&] { heard.push_back(2); }));
    EXPECT_FALSE(jobs.resend_begins(nullptr));
    for (const auto& f : jobs.resend_ended())
        if (f) f();
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_TRUE(jobs.resend_begins(nullptr));  // a new one starts afresh
}

}  // namespace
}  // namespace varokan::app
