#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/module_setup.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "tests/app/fake_net.h"
#include "tests/app/fake_till.h"
#include "tests/app/window_fixture.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using ui::Tk;
using Clock = std::chrono::steady_clock;

// A store that counts the server requests the check makes (the LAN client's are read
// through get_meta).
class CountingStore : public DataStore {
  public:
    using DataStore::DataStore;
    // Only the "business_name" key is counted, as a sign that the check has turned to the server.
    // Every read still goes to the real store, so the check gets genuine answers.
    Record get_meta(const std::string& key, const Record& default_) override {
        if (key == "business_name") ++asked;
        return DataStore::get_meta(key, default_);
    }
    int asked = 0;
};

// A window whose LAN client store is played by the test.
class WatchWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    // The time is noted before the throw, so a failing tick leaves its mark too. That is what lets
    // the first test measure the gap between two ticks that both failed.
    bool _is_client_store() const override {
        ticks.push_back(Clock::now());
        if (fail) throw std::runtime_error("Server cavab vermir");
        return client;
    }
    bool _store_offline() const override { return offline; }
    std::optional<std::chrono::system_clock::time_point> _store_offline_since() const override {
        return since;
    }
    std::pair<int64_t, int64_t> _store_pending_counts() const override { return {pending, failed}; }
    // State of the pretended connection. All of it is off at first, so a window counts as having a
    // local store until a test sets client.
    bool client = false, offline = false, fail = false;
    std::optional<std::chrono::system_clock::time_point> since;
    int64_t pending = 0, failed = 0;
    // Mutable because the overridden query that fills it is const.
    mutable std::vector<Clock::time_point> ticks;
    std::vector<std::string> refreshed;
};

// A screen that notes, under its view, that the window told it of changed products.
class NotedScreen : public Screen {
  public:
    // Keeps a reference to the caller's list, so that list must outlive the screen. Here it is a
    // member of the window that the screen is registered with.
    NotedScreen(AppContext& ctx, std::string view, std::vector<std::string>& noted)
        : Screen(ctx), view_(std::move(view)), noted_(noted) {}
    void build(ui::Widget*) override {}
    void products_changed() override { noted_.push_back(view_); }

  private:
    std::string view_;
    std::vector<std::string>& noted_;
};

// Each test gets a WatchWindow with a fake net and a fake till installed, so raising the band and
// showing a notice are recorded instead of carried out.
class Periodic : public testing::WindowFixture<WatchWindow> {
  protected:
    void before_window() override { module_setup(); }
    void SetUp() override {
        WindowFixture::SetUp();
        net = &testing::install_fake_net(*window);
        till = &testing::install_fake_till(*window);
    }
    // The window goes first and then the second store on the same database, both before the base
    // fixture takes down its own part.
    void TearDown() override {
        window.reset();
        other.reset();
        WindowFixture::TearDown();
    }
    // Sets the user and the view name without building the shell. This is enough for tests that
    // look at counters and requests and need no screen that could be refreshed.
    void log_in(const std::string& view) {
        window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}});
        window->current_view = view;
    }
    // An administrator opens `view` in the shell; the product, stock and receiving screens
    // are stand-ins that note being told of changed products.
    void open_view(const std::string& view) {
        if (!window->content) {
            window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
            for (const char* shown : {"products", "inventory", "receiving"})
                window->set_view_screen(shown, [this, shown](AppContext& ctx) {
                    return std::make_unique<NotedScreen>(ctx, shown, window->refreshed);
                });
            window->_build_layout();
        }
        window->_navigate(view);
    }
    // Another program writes to the same database.
    void write_elsewhere() {
        // The second store is opened on first use and kept, so later writes come from the same
        // foreign connection. uid() gives a new value each time, which makes every call a real
        // change.
        if (!other) other = open_store("market");
        other->set_meta("başqa_proqram", uid());
    }
    // The watch's timers run meanwhile; the loop rests a little between passes.
    bool run_until(const std::function<bool()>& done, int ms) {
        return WindowFixture::run_until(done, ms, 5);
    }
    // "after info" without an id lists the timers still waiting, so the difference between two
    // calls tells whether a tick has scheduled its successor.
    size_t pending_timers() { return ui::split_list(Tk::get().call({"after", "info"})).size(); }

    std::unique_ptr<DataStore> other;
    testing::FakeNet* net = nullptr;
    testing::FakeTill* till = nullptr;
};

TEST_F(Periodic, FirstCheckSixSecondsAfterStartThenEveryFourAlsoAfterAFailedTick) {
    window->start();
    const auto started = Clock::now();
    log_in("products");
    window->fail = true;  // every tick fails inside
    // Two ticks are due after about 6 + 4 = 10 seconds, so the 12-second limit leaves some slack.
    // The ASSERT guards the reads of ticks[0] and ticks[1] below.
    ASSERT_TRUE(run_until([&] { return window->ticks.size() >= 2; }, 12000));
    const double first = std::chrono::duration<double>(window->ticks[0] - started).count();
    const double gap = std::chrono::duration<double>(window->ticks[1] - window->ticks[0]).count();
    EXPECT_NEAR(first, 6.0, 0.4);
    EXPECT_NEAR(gap, 4.0, 0.4);
    EXPECT_EQ(Tk::get().errors_reported(), 0);  // swallowed, not reported
}

TEST_F(Periodic, TheCheckWorksOnlyForALoggedInUserOffTheSaleScreenWithTheServerReached) {
    window->replace_store(open_store("market"));
    // A tick that is turned away at the gate leaves _ext_n at 0, and one that passes raises it to
    // 1.
    window->client = true;  // counted ticks show which ticks went past the gate
    struct Case {
        bool user;
        std::string view;
        bool band_up;
        int counted;
    };
    // The first three rows each break one condition: nobody logged in, the sale screen open, the
    // band already up. The last two meet all of them, and "customers" shows that passing the gate
    // does not need a product screen.
    const std::vector<Case> cases = {
        {false, "products", false, 0}, {true, "pos", false, 0},       {true, "products", true, 0},
        {true, "products", false, 1},  {true, "customers", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        window->checks()._ext_n = 0;
        window->set_signed_in_user(c.user ? Record{{"username", "kassir1"}} : Record());
        window->current_view = c.view;
        window->_net_down = c.band_up;
        // Taken anew for every row, because the ticks of earlier rows are still waiting; the event
        // loop is not run here, so they do not fire.
        const size_t timers = pending_timers();
        window->checks()._ext_sync();
        EXPECT_EQ(window->checks()._ext_n, c.counted);
        EXPECT_EQ(pending_timers(), timers + 1);  // the next tick is always scheduled
    }
}

TEST_F(Periodic, ALocalStoreNoticesAnotherProgramsWriteAndRefreshesTheOpenScreen) {
    window->replace_store(open_store("market"));
    auto* local = dynamic_cast<DataStore*>(window->shop_store());
    open_view("products");
    // A write made before the first check, soon after the store opened, is found by it.
    write_elsewhere();
    window->checks()._ext_sync();
    EXPECT_EQ(window->refreshed, std::vector<std::string>{"products"});
    struct Case {
        std::string view;
        std::vector<std::string> refreshed;
    };
    const std::vector<Case> cases = {{"products", {"products"}},
                                     {"inventory", {"inventory"}},
                                     {"receiving", {"receiving"}},
                                     {"dashboard", {}},
                                     {"customers", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        open_view(c.view);
        // Cleared after the navigation, so that only what the check itself causes is compared.
        window->refreshed.clear();
        const int64_t ver = local->products_ver();
        write_elsewhere();
        window->checks()._ext_sync();
        EXPECT_GT(local->products_ver(), ver);  // the product list was read again
        EXPECT_EQ(window->refreshed, c.refreshed);
        // Nothing new: no reload, no refresh.
        window->checks()._ext_sync();
        EXPECT_EQ(window->refreshed, c.refreshed);
    }
    // This window's own writes are not another program's.
    open_view("products");
    window->refreshed.clear();
    // Written through the window's own store, the counterpart of write_elsewhere(). If the check
    // took it for a foreign change, each save would refresh the screen the user is working on.
    window->shop_store()->set_meta("bu_pencere", "1");
    window->checks()._ext_sync();
    EXPECT_TRUE(window->refreshed.empty());
}

TEST_F(Periodic, AChangeSeenUnderAModalDialogLeavesTheScreenAlone) {
    window->replace_store(open_store("market"));
    open_view("products");
    window->checks()._ext_sync();
    auto* dialog = window->make<ui::Toplevel>();
    // Tk refuses a grab on a window that is not yet viewable, so the dialog must be on the screen
    // before grab_set().
    Tk::get().update();
    dialog->grab_set();
    // Without a held grab the rest would check the ordinary refresh, so the test stops here if
    // there is none.
    ASSERT_FALSE(ui::grab_current().empty());
    const int64_t ver = window->shop_store()->products_ver();
    write_elsewhere();
    window->checks()._ext_sync();
    // The data is reloaded even under the dialog; only the screen is held back. The change thus
    // counts as seen, and releasing the grab does not bring its refresh later.
    EXPECT_GT(window->shop_store()->products_ver(), ver);
    EXPECT_TRUE(window->refreshed.empty());
    dialog->grab_release();
    dialog->destroy();
    window->checks()._ext_sync();  // the change is already taken: the screen stays until the next one
    EXPECT_TRUE(window->refreshed.empty());
    write_elsewhere();
    window->checks()._ext_sync();
    EXPECT_EQ(window->refreshed, std::vector<std::string>{"products"});
}

TEST_F(Periodic, AClientAsksTheServerEveryThirdTickOnProductScreensWhileOnline) {
    struct Case {
        std::string view;
        bool offline;
        int asked_in_six;
    };
    // Six ticks at one request every third tick make two requests. An offline client and the
    // "customers" view make none.
    const std::vector<Case> cases = {{"products", false, 2},
                                     {"dashboard", false, 2},
                                     {"receiving", false, 2},
                                     {"products", true, 0},
                                     {"customers", false, 0}};
    auto store = std::make_unique<CountingStore>("market");
    // Ownership moves to the window on the next line, so a plain pointer is kept to read the
    // counter.
    CountingStore* counting = store.get();
    window->replace_store(std::move(store));
    window->client = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view + (c.offline ? " oflayn" : ""));
        log_in(c.view);
        window->offline = c.offline;
        // The third tick is found from this counter, so it starts at 0 for every row; otherwise
        // the requests would not fall on ticks 3 and 6.
        window->checks()._ext_n = 0;
        counting->asked = 0;
        std::vector<int> asked_at;
        for (int tick = 1; tick <= 6; ++tick) {
            const int before = counting->asked;
            window->checks()._ext_sync();
            if (counting->asked > before) asked_at.push_back(tick);
        }
        EXPECT_EQ(counting->asked, c.asked_in_six);
        if (c.asked_in_six) {
            EXPECT_EQ(asked_at, (std::vector<int>{3, 6}));
        }
        // Ticks that ask nothing are counted as well, also while offline, so the rhythm goes on
        // whether or not the server is asked.
        EXPECT_EQ(window->checks()._ext_n, 6);
        EXPECT_TRUE(window->refreshed.empty());  // the client's product version did not move
    }
}

TEST_F(Periodic, TheBandWatchEndsWhenTheStoreIsNoClient) {
    // A watch that goes on leaves one more timer, and one that ends leaves none. With a local
    // store there is no connection to follow, so nothing is scheduled.
    const size_t timers = pending_timers();
    window->checks()._offline_watch();
    EXPECT_EQ(pending_timers(), timers);
    window->client = true;
    window->checks()._offline_watch();
    EXPECT_EQ(pending_timers(), timers + 1);
}

TEST_F(Periodic, GoingOfflineRaisesTheBandAndItsTextFollowsTheQueue) {
    window->client = true;
    window->offline = true;
    window->pending = 2;
    window->checks()._offline_watch();
    EXPECT_EQ(net->lost, std::vector<std::string>{"watch"});
    // The band is up now (its own code sets these).
    window->_net_down = true;
    auto* line = window->make<ui::Label>(Record{{"text", ""}});
    // The fake net only records the call and puts up no band, so the test supplies the flag and
    // the label that the watch looks at next.
    window->_net_lbl = line;
    window->checks()._offline_watch();
    // Still one entry: with _net_down set, the watch rewrites the label and does not report the
    // loss again.
    EXPECT_EQ(net->lost.size(), 1u);
    EXPECT_EQ(text_of(line->cget("text")), window->_offline_text());
    EXPECT_NE(text_of(line->cget("text")).find(" • 2 satış göndəriləcək"), std::string::npos);
    window->pending = 3;
    window->checks()._offline_watch();
    EXPECT_NE(text_of(line->cget("text")).find(" • 3 satış göndəriləcək"), std::string::npos);
    // The watch never takes the band down; online, the text is left to the band.
    window->offline = false;
    window->pending = 0;
    window->checks()._offline_watch();
    EXPECT_TRUE(window->_net_down);
    // The queue is empty by now, yet the label still says 3, which proves that the watch did not
    // write to it once online.
    EXPECT_NE(text_of(line->cget("text")).find(" • 3 satış göndəriləcək"), std::string::npos);
}

TEST_F(Periodic, SalesThatReachTheServerAreAnnouncedWithTheirNumber) {
    window->client = true;
    struct Tick {
        bool offline;
        int64_t pending;
        std::string flash;  // "" : no notice
    };
    // The number in a notice is the fall of the queue between two ticks while online: from 5 to 2
    // announces 3, from 2 to 0 announces 2, from 4 to 1 announces 3. Coming back online with the
    // same 5 announces nothing, since nothing has left the queue yet.
    const std::vector<Tick> ticks = {
        {true, 2, ""},   {true, 5, ""},  {false, 5, ""}, {false, 2, "3"}, {false, 2, ""},
        {false, 0, "2"}, {false, 1, ""}, {false, 4, ""},  // growing while online: no notice
        {false, 1, "3"}, {true, 0, ""},                   // drained while offline again: no notice
    };
    for (size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        // Cleared before each tick, so a notice repeated by a later tick would be seen there and
        // not hidden among the earlier ones.
        till->flashes.clear();
        window->offline = ticks[i].offline;
        window->pending = ticks[i].pending;
        window->checks()._offline_watch();
        if (ticks[i].flash.empty()) {
            EXPECT_TRUE(till->flashes.empty());
        } else {
            EXPECT_EQ(till->flashes,
                      std::vector<std::string>{"✓ Oflayn satışlar serverə göndərildi (" +
                                               ticks[i].flash + ")|" + COLOR_EMERALD});
        }
        // The queue size is stored on every tick, offline ones and growing ones included, because
        // the next tick measures its fall from this value.
        EXPECT_EQ(window->checks()._off_pend, ticks[i].pending);
    }
    // A notice that cannot be shown does not keep the queue size from being recorded.
    till->flash_fails = true;
    window->pending = 5;
    window->checks()._offline_watch();
    window->pending = 1;
    const size_t timers = pending_timers();
    window->checks()._offline_watch();
    EXPECT_EQ(window->checks()._off_pend, 1);
    EXPECT_EQ(pending_timers(), timers + 1);
}

// The text is put together from optional parts: the time is left out when since is empty, and the
// queue and the failures are left out when they are 0. Seconds are dropped, so 14:05:40 shows as
// 14:05, and hours keep two digits, as in 09:00.
TEST_F(Periodic, BandTextNamesTheTimeTheQueueAndItsFailures) {
    struct Case {
        std::optional<std::chrono::system_clock::time_point> since;
        int64_t pending, failed;
        std::string text;
    };
    const std::string head = "📴  OFLAYN — serverlə əlaqə yoxdur";
    const std::vector<Case> cases = {
        {local_time(2025, 3, 7, 14, 5, 40), 3, 1,
         head + " (14:05-dən).  Satış davam edir • 3 satış göndəriləcək • ⚠ 1 xəta"},
        {std::nullopt, 0, 0, head + ".  Satış davam edir"},
        {local_time(2025, 3, 7, 9, 0), 0, 0, head + " (09:00-dən).  Satış davam edir"},
        {std::nullopt, 2, 0, head + ".  Satış davam edir • 2 satış göndəriləcək"},
        {std::nullopt, 0, 4, head + ".  Satış davam edir • ⚠ 4 xəta"},
    };
    // All three values are set for every row, so nothing carries over from the row before. The
    // text is asked for directly, with no watch and no band involved.
    for (const Case& c : cases) {
        window->since = c.since;
        window->pending = c.pending;
        window->failed = c.failed;
        EXPECT_EQ(window->_offline_text(), c.text);
    }
}

}  // namespace
}  // namespace varokan::app
