// The LAN client's heartbeat: its beat online and offline, the hello it sends, the server's
// return noticed from any answer, the search for a moved server, the queue sent one sending
// at a time, and a heartbeat that stops when its store goes.
#include "net/heartbeat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "net/client_store.h"
#include "store/errors.h"
#include "tests/net/cache_lan_fixture.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;
using net::Heartbeat;
using net::HeartbeatHooks;
using net::HeartbeatTimes;

// Waits of milliseconds let many beats fit into a short test. The search limits stay in seconds
// because the search test sets the clock readings back through hooks instead of waiting.
HeartbeatTimes quick_times() {
    HeartbeatTimes t;
    t.online_wait = 40ms;
    t.offline_wait = 15ms;
    t.search_after = 15s;
    t.search_every = 30s;
    return t;
}

// A store seen by its heartbeat: what it reports and what the heartbeat did to it.
struct FakeClient {
    // Guards hellos and counts, which the heartbeat's thread uses through the hooks while the test
    // reads; the flags and counters beside them are atomic instead.
    std::mutex m;
    std::vector<Record> hellos;
    std::atomic<bool> offline{false};
    std::atomic<int> flushes{0}, warms{0}, searches{0}, link_backs{0}, saves{0};
    std::pair<int64_t, int64_t> counts{0, 0};
    std::function<void()> answer;  // how the server answers a hello (may throw)

    HeartbeatHooks hooks() {
        HeartbeatHooks h;
        h.send = [this](const Record& r) {
            {
                std::lock_guard lock(m);
                // Recorded before the answer runs, so a hello that meets a throwing server still
                // counts as a beat.
                hellos.push_back(r);
            }
            if (answer) answer();
            return Record{{"result", true}};
        };
        h.offline = [this] { return offline.load(); };
        h.counts = [this] {
            std::lock_guard lock(m);
            return counts;
        };
        // Holds 25 operations although counts starts with no failures, so an empty error list in a
        // hello shows that the count decides whether they are reported.
        h.failed = [] {
            Records ops;
            for (int i = 0; i < 25; ++i) ops.push_back(Record{{"id", i}, {"error", "rədd"}});
            return ops;
        };
        h.link_back = [this] {
            ++link_backs;
            // Clearing the flag here makes the next read of the offline hook see the store online,
            // which ends the offline beat.
            offline = false;
        };
        h.flush = [this] { ++flushes; };
        h.warm = [this] { ++warms; };
        h.save_reads = [this] { ++saves; };
        return h;
    }
    size_t hello_count() {
        std::lock_guard lock(m);
        return hellos.size();
    }
    Record last_hello() {
        std::lock_guard lock(m);
        // Needs at least one recorded hello, since back() on an empty vector is undefined.
        return hellos.back();
    }
};

// Polls every 2 ms and returns silently when the limit passes, so the caller must check the
// outcome itself afterwards.
void wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
}

TEST(Heartbeat, BeatsOftenerOfflineAndReportsTheTill) {
    FakeClient client;
    {
        // The inner scope destroys the heartbeat before the counts are read, so the hellos and
        // saves compared below no longer move.
        Heartbeat beat(client.hooks(), quick_times());
        std::this_thread::sleep_for(300ms);
    }
    const size_t online = client.hello_count();
    // 300 ms at 40 ms a beat: about 7 hellos; a loaded machine may give fewer, never more.
    EXPECT_GE(online, 3u);
    // With a first beat at 0 ms, beats 40 ms apart put the eighth at 280 ms, just inside the
    // window.
    EXPECT_LE(online, 8u);
    EXPECT_EQ(client.warms.load(), 1) << "warmed once, before the first wait";
    // One save of the reads goes with each hello, the beats without a queue to send included.
    EXPECT_EQ(client.saves.load(), static_cast<int>(online));
    const Record hello = client.last_hello();
    EXPECT_EQ(hello, (Record{{"kind", "hello"},
                             {"info",
                              {{"name", "Kassa"},
                               {"pending", 0},
                               {"failed", 0},
                               {"user", ""},
                               {"errors", Record::array()}}}}));

    FakeClient off;
    off.offline = true;
    off.answer = [] { throw net::ServerUnavailable("yoxdur"); };
    {
        Heartbeat beat(off.hooks(), quick_times());
        std::this_thread::sleep_for(300ms);
    }
    // 300 ms at 15 ms allows about 20 beats against about 7 online, so a margin of 4 tells the two
    // rhythms apart even on a slow machine.
    EXPECT_GT(off.hello_count(), online + 4) << "offline beats come every 15 ms";
    EXPECT_EQ(off.warms.load(), 0);
    EXPECT_EQ(off.link_backs.load(), 0) << "no answer, no return";
}

TEST(Heartbeat, TheHelloCarriesTheFirstTwentyFailedOperations) {
    struct Case {
        int64_t failed;
        size_t errors;
    } cases[] = {{0, 0}, {25, 20}};
    for (const Case& c : cases) {
        std::atomic<int> failed_reads{0};
        // The failed operations are passed as a function, not as a list, so the count of its calls
        // can show that a hello with no failures skips the read.
        const Record hello = net::hello_request("Kassa 2", "Leyla", 30, c.failed, [&] {
            ++failed_reads;
            Records ops;
            for (int i = 0; i < 25; ++i) ops.push_back(Record{{"id", i}});
            return ops;
        });
        EXPECT_EQ(hello["info"]["errors"].size(), c.errors);
        EXPECT_EQ(failed_reads.load(), c.failed ? 1 : 0) << "the failed list read only when needed";
        if (c.errors) {
            // Id 19 at index 19 shows that the first twenty are kept in order; the last twenty of
            // 25 would have id 24 there.
            EXPECT_EQ(hello["info"]["errors"][19]["id"], 19);
        }
        EXPECT_EQ(hello["info"]["pending"], 30);
        EXPECT_EQ(hello["info"]["name"], "Kassa 2");
        EXPECT_EQ(hello["info"]["user"], "Leyla");
    }
}

// Any answer to a hello while offline brings the link back, an error reply too, and the
// queue then goes out in the same beat; no answer leaves the store offline.
TEST(Heartbeat, AnAnswerWhileOfflineBringsTheLinkBack) {
    // The link and the queue are judged apart: an error reply proves the server is there and
    // brings the link back, yet no flush is expected after it.
    struct Case {
        const char* what;
        std::function<void()> answer;
        bool back;
        bool flushed;
    } cases[] = {
        {"answered", [] {}, true, true},
        {"error reply", [] { throw std::runtime_error("RuntimeError: naməlum sorğu"); }, true, false},
        {"no answer", [] { throw net::ServerUnavailable("yoxdur"); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClient client;
        client.offline = true;
        // Three waiting operations give the beat something to send, so a missing flush comes from
        // the answer and not from an empty queue.
        client.counts = {3, 0};
        client.answer = c.answer;
        Heartbeat beat(client.hooks(), quick_times());
        // Where no return is expected there is no event to wait for but the hello itself.
        wait_for([&] { return client.hello_count() >= 1 && (!c.back || client.link_backs > 0); });
        // Leaves time for a flush that follows the return, yet stays well under the 40 ms online
        // wait, so a second beat does not blur the result.
        std::this_thread::sleep_for(5ms);
        beat.stop();
        EXPECT_EQ(client.link_backs.load() > 0, c.back);
        EXPECT_EQ(client.flushes.load() > 0, c.flushed);
    }
}

TEST(Heartbeat, AMovedServerIsLookedForAfterAWhileOffline) {
    // Taken once and shared by all cases, so the offline and search ages are exact when each
    // heartbeat starts. They grow by the 3 s wait at most: 10 s stays under the 15 s limit, and 20
    // s under the 30 s between searches.
    const auto now = std::chrono::system_clock::now();
    struct Case {
        const char* what;
        std::chrono::seconds offline_for;
        std::optional<std::chrono::seconds> searched_ago;
        bool searches;
    } cases[] = {
        {"10 s offline", 10s, std::nullopt, false},
        {"16 s offline, never searched", 16s, std::nullopt, true},
        {"searched 20 s ago", 60s, 20s, false},
        {"searched 31 s ago", 60s, 31s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClient client;
        client.offline = true;
        client.answer = [] { throw net::ServerUnavailable("yoxdur"); };
        // FakeClient sets none of the three search hooks, so they are added to this copy and the
        // other tests run without a search.
        HeartbeatHooks hooks = client.hooks();
        hooks.offline_since = [&] { return std::optional(now - c.offline_for); };
        hooks.last_search = [&]() -> std::optional<net::WallTime> {
            if (!c.searched_ago) return std::nullopt;
            return now - *c.searched_ago;
        };
        hooks.search = [&] {
            // Counted before the throw, so a failing search is still seen.
            ++client.searches;
            throw std::runtime_error("şəbəkə yoxdur");  // ignored
        };
        Heartbeat beat(hooks, quick_times());
        // A second hello means that one whole beat has passed, wherever in it the search comes,
        // and that the exception from the search did not end the heartbeat.
        wait_for([&] { return client.hello_count() >= 2; });
        beat.stop();
        EXPECT_EQ(client.searches.load() > 0, c.searches);
    }
}

TEST(Heartbeat, StopsAtOnceWhenItsStoreGoes) {
    FakeClient client;
    HeartbeatTimes slow;  // 10 s between beats
    auto beat = std::make_unique<Heartbeat>(client.hooks(), slow);
    wait_for([&] { return client.warms > 0; });
    const auto t0 = std::chrono::steady_clock::now();
    // The heartbeat is in its 10 s wait here, so finishing within 1 s shows that destruction wakes
    // it instead of sitting the wait out.
    beat.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    const size_t hellos = client.hello_count();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(client.hello_count(), hellos);
}

// A login asks for a warming: it runs at once, not at the next beat nor an hour later, the
// reads it kept are saved, and the beat goes on after it; offline nothing is read.
TEST(Heartbeat, AWarmingAskedForRunsAtOnceAndTheBeatGoesOn) {
    FakeClient client;
    HeartbeatTimes t = quick_times();
    // Long enough that the 1200 ms limit below ends before the next regular beat, so a warming
    // within it can only come from the request.
    t.online_wait = 1500ms;
    Heartbeat beat(client.hooks(), t);
    wait_for([&] { return client.warms > 0; });
    ASSERT_EQ(client.warms.load(), 1);
    // Read before the request, so that the save compared with it below is a later one.
    const int saves = client.saves.load();
    const auto asked = std::chrono::steady_clock::now();
    beat.warm_now();
    wait_for([&] { return client.warms > 1; });
    EXPECT_EQ(client.warms.load(), 2);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1200ms) << "not held until the next beat";
    wait_for([&] { return client.saves > saves; });
    EXPECT_GT(client.saves.load(), saves);
    wait_for([&] { return client.hello_count() >= 2; }, 6s);
    EXPECT_GE(client.hello_count(), 2u) << "the beat stops for nothing but its store";

    client.offline = true;
    client.answer = [] { throw net::ServerUnavailable("yoxdur"); };
    const size_t hellos = client.hello_count();
    beat.warm_now();
    // More than two further hellos give the request several beats to act in, so an unchanged
    // warming count shows that it was passed over offline.
    wait_for([&] { return client.hello_count() > hellos + 2; }, 6s);
    EXPECT_EQ(client.warms.load(), 2);
}

TEST(Heartbeat, TwoFlushesNeverOverlap) {
    FakeClient client;
    client.counts = {2, 0};
    std::atomic<int> running{0}, most{0}, done{0};
    HeartbeatHooks hooks = client.hooks();
    hooks.flush = [&] {
        const int now = ++running;
        most = std::max(most.load(), now);
        // Staying inside the hook for 5 ms widens the window: a second flush entering meanwhile
        // would raise running to 2, and most would keep it.
        std::this_thread::sleep_for(5ms);
        --running;
        ++done;
    };
    HeartbeatTimes t = quick_times();
    // At 1 ms a beat the heartbeat sends the queue almost constantly, so its own flushes compete
    // with the 200 asked for by the thread.
    t.online_wait = 1ms;
    Heartbeat beat(hooks, t);
    // The catching-up thread of a return online sends the queue at the same time.
    std::thread catching_up([&] {
        for (int i = 0; i < 200; ++i) {
            beat.flush();
            std::this_thread::yield();
        }
    });
    // The thread uses beat and the local counters, so it must end before the heartbeat is stopped
    // and they go out of scope.
    catching_up.join();
    wait_for([&] { return done > 20; });
    beat.stop();
    EXPECT_EQ(most.load(), 1);
    EXPECT_GT(done.load(), 1);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class HeartbeatOverLanTest : public CacheLanTest {};

TEST_F(HeartbeatOverLanTest, TheServerListsTheTillFromItsHello) {
    start_server(default_options());
    FakeClient client;
    HeartbeatHooks hooks = client.hooks();
    // Replaces the recording hook with a real sender, made once and kept in the lambda, so hellos
    // reach the server and FakeClient's list stays empty.
    hooks.send = [send = sender()](const Record& r) { return send(r); };
    hooks.terminal = [] { return std::string("Kassa 3"); };
    hooks.user = [] { return std::string("Leyla Kassir"); };
    Heartbeat beat(hooks, quick_times());
    // The server fills its list on its own threads, so the test waits for the entry before
    // stopping the beat.
    wait_for([&] { return !server->terminals().empty(); });
    beat.stop();
    const auto terminals = server->terminals();
    ASSERT_EQ(terminals.size(), 1u);
    const Record& t = terminals.begin()->second;
    EXPECT_EQ(t["name"], "Kassa 3");
    EXPECT_EQ(t["user"], "Leyla Kassir");
    EXPECT_EQ(t["pending"], 0);
    // The hello has no address among its fields, so the server adds it from the connection.
    EXPECT_EQ(t["ip"], "127.0.0.1");
}

}  // namespace
}  // namespace varokan::testing
