// The window's timed jobs: what the start-up and each login schedule and after how long,
// the background services that only a computer with its own database runs, and a tick
// whose work fails coming back one full interval later.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>

#include "app/fixed_tables/tables.h"
#include "app/main_window.h"
#include "app/screens/login/app_entry.h"
#include "splash/splash.h"
#include "store/data_store.h"
#include "store/demo_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_client.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/window_fixture.h"

namespace varokan::app {
namespace {

using ui::Tk;
using Clock = std::chrono::steady_clock;

// A database whose check found damage.
class DamagedStore : public DataStore {
  public:
    using DataStore::DataStore;
    // The verdict is forced, so no database has to be corrupted for the test. In the login test
    // below it brings `_db_damage_warning` for the admin and nothing extra for the cashier.
    bool db_ok() const override { return false; }
};

// One noted call of `_schedule`. The defaulted comparison covers both members, so comparing whole
// vectors checks names, delays, order and that no further job was scheduled.
struct Scheduled {
    std::string job;
    int ms;
    bool operator==(const Scheduled&) const = default;
};

// Lets gtest print a mismatch readably, for example `_panel_ping@3000`.
std::ostream& operator<<(std::ostream& os, const Scheduled& s) {
    return os << s.job << "@" << s.ms;
}

// A window whose scheduled jobs are noted and held (or, with `live`, run by Tk's timers);
// its network services are the fake's, which note their runs.
class JobWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    // Both lists grow on each call, so `held[i]` is the callback of `scheduled[i]`. The callback
    // is copied into `held` before it may be moved on to the real timer. Without `live` no timer
    // starts, the returned id is empty and the job runs when a test calls `fire`.
    std::string _schedule(const std::string& job, int ms, ui::Callback fn) override {
        scheduled.push_back({job, ms});
        held.push_back(fn);
        return live ? MainWindow::_schedule(job, ms, std::move(fn)) : std::string();
    }
    void _change_own_password(bool forced) override {
        passwords.push_back(forced ? "forced" : "plain");
    }

    // The scheduled entries of `job`, in order.
    std::vector<Scheduled> of(const std::string& job) const {
        std::vector<Scheduled> out;
        for (const auto& s : scheduled)
            if (s.job == job) out.push_back(s);
        return out;
    }
    // Runs the job scheduled last under `job`, as its timer would.
    void fire(const std::string& job) {
        // Walks from the newest entry to the oldest. The test `i-- > 0` compares before it
        // decrements, so the body sees size-1 down to 0 and an empty list is skipped without the
        // unsigned index wrapping.
        for (size_t i = scheduled.size(); i-- > 0;)
            if (scheduled[i].job == job) {
                // A copy, not a reference: a tick schedules itself again while it runs, which
                // appends to `held` and may move its elements, destroying the callback in the
                // middle of its call.
                const ui::Callback fn = held[i];
                fn();
                return;
            }
        ADD_FAILURE() << job << " was never scheduled";
    }
    std::vector<Scheduled> scheduled;
    // Matched to `scheduled` by index, so a test that clears one and then calls `fire` must clear
    // the other too.
    std::vector<ui::Callback> held;
    Texts passwords;  // the own-password changes asked for
    bool live = false;
};

// Every question is answered yes and every message is only noted.
class BackgroundJobs : public testing::WindowFixture<JobWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        testing::install_fake_dialogs(*window);
        net = &testing::install_fake_net(*window);
        window->geometry("1000x700+0+0");
    }
    void TearDown() override {
        splash::close_launch();
        WindowFixture::TearDown();
    }
    void use_local_store() { open_own_store(); }
    void use_client_store() {
        net::RemoteTarget server;
        server.mode = "market";
        server.host = "10.0.0.5";
        window->replace_store(std::make_unique<testing::FakeClient>(server));
    }
    // Shares its name with the namespace `net`. `net::RemoteTarget` above still compiles because
    // the lookup of a name before `::` ignores variables.
    testing::FakeNet* net = nullptr;
};

// The first delays after the start, in the order the services are scheduled. They are separate
// from the repeat intervals: the ping first comes after 3 seconds and then every 6 hours.
const std::vector<Scheduled> SERVICES = {{"_panel_ping", 3000},
                                         {"_cloud_tick", 300000},
                                         {"_cabinet_tick", 120000},
                                         {"_br_tick", 90000},
                                         {"_bonus_web_tick", 180000}};

TEST_F(BackgroundJobs, TheStartSchedulesTheChangeCheckAndTheServicesOfAnOwnDatabase) {
    window->start();
    // The vectors are compared element by element, so the change check has to be scheduled ahead
    // of the services.
    std::vector<Scheduled> expected{{"_ext_sync", 6000}};
    expected.insert(expected.end(), SERVICES.begin(), SERVICES.end());
    EXPECT_EQ(window->scheduled, expected);
    EXPECT_TRUE(net->ran.empty());  // nothing runs before its time
}

TEST_F(BackgroundJobs, ALanClientStartsNoneOfTheServices) {
    use_client_store();
    window->service_ticks()._start_services();
    EXPECT_TRUE(window->scheduled.empty());
    // A demo shop is a database of this computer: it runs them.
    window->replace_store(std::make_unique<DemoStore>("market"));
    // No clearing is needed before this second call, since the LAN client's call left the list
    // empty. The exact match below therefore holds the demo shop's jobs alone.
    window->service_ticks()._start_services();
    EXPECT_EQ(window->scheduled, SERVICES);
}

TEST_F(BackgroundJobs, EachTickRunsItsWorkAndComesBackAfterItsIntervalAlsoWhenTheWorkFails) {
    use_local_store();
    struct Case {
        std::string tick, work;
        int every;
        std::function<void(ServiceTicks&)> run;
    };
    // Each row ties a tick to the name the fake network notes for its work and to the interval
    // after which the tick must return.
    const std::vector<Case> cases = {
        {"_br_tick", "_br_tick_work", BR_TICK_MS, [](ServiceTicks& a) { a._br_tick(); }},
        {"_cabinet_tick", "_cabinet_send", CABINET_TICK_MS,
         [](ServiceTicks& a) { a._cabinet_tick(); }},
        {"_bonus_web_tick", "_bonus_web_send", BONUS_WEB_TICK_MS,
         [](ServiceTicks& a) { a._bonus_web_tick(); }},
        {"_cloud_tick", "_cloud_backup", CLOUD_TICK_MS, [](ServiceTicks& a) { a._cloud_tick(); }},
        {"_panel_ping", "_panel_ping_send", PANEL_PING_MS, [](ServiceTicks& a) { a._panel_ping(); }},
    };
    for (const auto& c : cases) {
        for (const bool failing : {false, true}) {
            SCOPED_TRACE(c.tick + (failing ? " failing" : ""));
            window->scheduled.clear();
            // Cleared together with `scheduled`, or `fire` would pair a job with a callback left
            // from the round before.
            window->held.clear();
            net->ran.clear();
            net->failing = failing;
            ASSERT_NO_THROW(c.run(window->service_ticks()));
            // The schedule goes on from the timer too: the next tick is the same tick again.
            ASSERT_NO_THROW(window->fire(c.tick));
            // One run came from the direct call and one from `fire`, and each scheduled its
            // successor, hence two works and two entries. With `failing` on, the same counts show
            // that an error does not break the chain.
            EXPECT_EQ(net->ran_names(), (Texts{c.work, c.work}));
            EXPECT_EQ(window->scheduled,
                      (std::vector<Scheduled>{{c.tick, c.every}, {c.tick, c.every}}));
        }
    }
    EXPECT_EQ(Tk::get().errors_reported(), 0);  // dropped, not reported
    // The loop above compares with the constant itself and would accept any value. This pins it: 6
    // * 3600 * 1000 = 21,600,000 ms.
    EXPECT_EQ(PANEL_PING_MS, 6 * 3600 * 1000);
}

TEST_F(BackgroundJobs, ThePingSendsNothingInTheDemoAndEndsOnALanClient) {
    window->replace_store(std::make_unique<DemoStore>("market"));
    window->service_ticks()._panel_ping();
    EXPECT_TRUE(net->ran.empty());
    // The demo skips the sending but keeps the schedule, so pinging can resume once a real store
    // is opened.
    EXPECT_EQ(window->scheduled, (std::vector<Scheduled>{{"_panel_ping", PANEL_PING_MS}}));
    // The shop's own store back: the next ping sends.
    use_local_store();
    // This callback was scheduled while the demo was open. That it now sends shows the tick looks
    // at the store when it runs, not when it is scheduled.
    window->fire("_panel_ping");
    EXPECT_EQ(net->ran_names(), Texts{"_panel_ping_send"});
    // A LAN client: nothing sent, no next ping.
    use_client_store();
    // Drops the entries of the two earlier pings, so the empty list below speaks for the LAN
    // client's ping alone.
    window->scheduled.clear();
    net->ran.clear();
    window->service_ticks()._panel_ping();
    EXPECT_TRUE(net->ran.empty());
    EXPECT_TRUE(window->scheduled.empty());
}

TEST_F(BackgroundJobs, ALoginSetsItsJobsBeforeTheShellIsBuilt) {
    struct Case {
        std::string what;
        Record user;
        bool demo, damaged;
        std::vector<Scheduled> jobs;
    };
    const Record cashier{{"username", "k1"}, {"full_name", "Kassir"}, {"role", "Kassir"}};
    Record admin{
        {"username", "admin1"}, {"full_name", "Aysel"}, {"role", "Admin"}, {"must_change", true}};
    const std::vector<Scheduled> every = {{"_chat_poll", 5000}, {"_server_older_notice", 2500}};
    // Takes `head` by value, so `every` stays unchanged for the other rows. The demo row nests two
    // calls and gives badge, chat poll, older-server notice, backup.
    auto with = [&](std::vector<Scheduled> head, const std::vector<Scheduled>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The lists follow the order of scheduling, not of running: `_change_own_password` stands last
    // although its 300 ms are the shortest. The two damaged rows differ by user, which shows that
    // the cashier gets no damage warning.
    const std::vector<Case> cases = {
        {"cashier", cashier, false, false, with(every, {{"_extra_backup_async", 3000}})},
        {"cashier, damaged database", cashier, false, true,
         with(every, {{"_extra_backup_async", 3000}})},
        {"admin who must change the password, damaged database", admin, false, true,
         with(every, {{"_extra_backup_async", 3000},
                      {"_db_damage_warning", 800},
                      {"_change_own_password", 300}})},
        {"demo", cashier, true, false,
         with(with({{"_demo_badge", 1500}}, every), {{"_extra_backup_async", 3000}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window lets go of the last case's store before the next one is constructed.
        window->replace_store(nullptr);
        if (c.demo)
            window->replace_store(std::make_unique<DemoStore>("market"));
        else if (c.damaged)
            window->replace_store(std::make_unique<DamagedStore>("market"));
        else
            use_local_store();
        // Leaves out whatever was scheduled before the login itself.
        window->scheduled.clear();
        window->app_entry()._enter_app(c.user);
        auto jobs = window->scheduled;
        // The change check is covered by the start-up test, so it is taken out of this copy and
        // its presence or delay does not matter here.
        std::erase_if(jobs, [](const Scheduled& s) { return s.job == "_ext_sync"; });
        EXPECT_EQ(jobs, c.jobs);
    }
}

TEST_F(BackgroundJobs, TheJobsOfALoginRunOnTimeBehindTheWindow) {
    use_local_store();
    // Must be set before the login, because `_schedule` reads it at each call and jobs scheduled
    // earlier would merely be held.
    window->live = true;
    const auto entered = Clock::now();
    window->app_entry()._enter_app(
        Record{{"username", "k1"}, {"full_name", "Kassir"}, {"role", "Kassir"}});
    // The latest job is due at 5000 ms, and the extra 400 ms match the tolerance allowed below.
    loop::wait(5400);
    auto after_ms = [&](const std::string& name) {
        for (const auto& [n, at] : net->ran)
            if (n == name) return std::chrono::duration<double, std::milli>(at - entered).count();
        // A job that never ran gives -1, which lies outside every range checked below and so fails
        // the test.
        return -1.0;
    };
    // Here the order is that of the delays: `_chat_poll` is scheduled before the other two but
    // runs last.
    EXPECT_EQ(net->ran_names(),
              (Texts{"_server_older_notice", "_extra_backup_async", "_chat_poll"}));
    EXPECT_NEAR(after_ms("_server_older_notice"), 2500, 400);
    EXPECT_NEAR(after_ms("_extra_backup_async"), 3000, 400);
    EXPECT_NEAR(after_ms("_chat_poll"), 5000, 400);
    EXPECT_TRUE(window->passwords.empty());
}

}  // namespace
}  // namespace varokan::app
