// The background copy to the extra backup folder: it runs off the window thread on a
// connection of its own, one at a time, and leaves the day's copy and its time.
#include "app/lifecycle/extra_backup_start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "store/clock.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

namespace fs = std::filesystem;

class ExtraCopyStart : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2026, 12, 16, 9, 30, 5));
        open("market");
        extra = dir.path() / "stick";
        fs::create_directories(extra);
        store->set_meta("backup_extra_dir", extra.string());
        store->set_meta("business_name", "Mərkəz");
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    // Starts a copy and waits until it has finished (10 s at most).
    bool copy_and_wait(bool* second_started = nullptr) {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        const bool started = app::start_extra_copy("market", store->db_path(), [&] {
            // A trigger while this copy still runs is dropped.
            if (second_started) *second_started = app::start_extra_copy("market", store->db_path());
            std::lock_guard<std::mutex> l(m);
            done = true;
            cv.notify_all();
        });
        std::unique_lock<std::mutex> l(m);
        cv.wait_for(l, std::chrono::seconds(10), [&] { return done; });
        l.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the thread lets go
        return started && done;
    }
    fs::path extra;
};

TEST_F(ExtraCopyStart, OneCopyRunsAtATimeAndLeavesTheDaysFile) {
    bool second = true;
    ASSERT_TRUE(copy_and_wait(&second));
    EXPECT_FALSE(second);  // dropped while the first ran
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(extra)) names.push_back(e.path().filename().string());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("Baza")) << names[0];
    EXPECT_TRUE(names[0].ends_with(".db")) << names[0];
    store->reload_if_changed();
    EXPECT_EQ(store->get_meta("backup_extra_last"), "2026-12-16T09:30:05");
    // The next trigger, once the first has ended, copies again.
    EXPECT_TRUE(copy_and_wait());
}

// A stick that is not there: nothing is made and the last copy's time stays.
TEST_F(ExtraCopyStart, AMissingFolderMakesNothing) {
    store->set_meta("backup_extra_dir", (dir.path() / "gone" / "Varokan").string());
    ASSERT_TRUE(copy_and_wait());
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
    EXPECT_TRUE(store->get_meta("backup_extra_last").is_null());
}

}  // namespace
}  // namespace varokan::testing
