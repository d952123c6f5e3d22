// Starting after the database file vanished on a computer that had one: the start-up stops
// at the recovery reason instead of making an empty database, and once a copy found on this
// computer is installed the store opens with that copy's sales.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/main_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/recovery.h"
#include "tests/app/event_loop.h"
#include "tests/app/recovery_centre_watch.h"
#include "tests/app/window_fixture.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using ui::Tk;

struct QuitStart {};

class VanishedWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    [[noreturn]] void _quit_start() override { throw QuitStart{}; }
    bool _recovery_center(const std::string& mode, const std::string& why) override {
        reasons.push_back(why);
        return stand_in ? stand_in() : MainWindow::_recovery_center(mode, why);
    }
    std::function<bool()> stand_in;
    std::vector<std::string> reasons;
};

class VanishedStart : public testing::WindowFixture<VanishedWindow> {
  protected:
    void before_window() override {
        set_fake_now(local_time(2026, 12, 16, 9, 30, 5));
        auto shop = open_store("market");
        shop->conn().run(
            "INSERT INTO sales(id, created_at, total) VALUES ('copied', '2026-12-16T09:00:00', 12.5)");
        shop->backup(true);  // the forced copy holds the sale
        shop->close();
        shop.reset();
        fs::remove(db_main_path("market"));  // gone, as a virus or a hand would leave it
    }
    void TearDown() override {
        WindowFixture::TearDown();
        set_fake_now(std::nullopt);
    }
};

TEST_F(VanishedStart, TheStartStopsAtTheReasonAndOpensOnTheInstalledCopy) {
    window->stand_in = [&] {
        const auto found = recovery_candidates("market");
        if (found.empty()) return false;
        if (recovery_install("market", found[0].path)) return false;
        window->store_opening()._recovered = fs::path(found[0].path).filename().string();
        return true;
    };
    std::unique_ptr<StoreInterface> store = window->store_opening()._open_local("market");
    ASSERT_EQ(window->reasons, (std::vector<std::string>{RECOVERY_REASON}));
    auto* db = dynamic_cast<DataStore*>(store.get());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->conn().scalar("SELECT total FROM sales WHERE id = 'copied'"), 12.5);
    EXPECT_EQ(db->conn().scalar("SELECT details FROM audit_log WHERE action = 'Bərpa mərkəzi'"),
              "Baza Varokan 16.12.2026 09-30-05.db");
}

TEST_F(VanishedStart, TheReasonIsShownAndNoEmptyDatabaseIsMade) {
    window->geometry("900x600+40+40");
    loop::settle();
    std::string message, shot;
    testing::when_recovery_centre_shows(*window, [&](RecoveryCenter& c) {
        message = text_of(c.reason()->cget("text"));
        shot = loop::screenshot("vanished_database_centre", "");
        c.leave();
    });
    EXPECT_THROW(window->store_opening()._open_local("market"), QuitStart);
    EXPECT_EQ(message, RECOVERY_REASON);
    EXPECT_FALSE(fs::exists(db_main_path("market")));
    EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace varokan::app
