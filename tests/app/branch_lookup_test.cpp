// The lookups of stock in other stores of one screen: one at a time, the latest waiting one
// kept, every answer handed back through the screen's timers, a failed or late worker turned
// into one "Server" failure; and one store's answer as a line of text.
#include "app/background/branch_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/branch_peers.h"
#include "net/client_store.h"
#include "net/connection_test.h"
#include "store/editions.h"
#include "tests/app/loopback_shop.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

// The screen's timers: kept in order and run when the test says.
struct Timers {
    // The function from later() holds a pointer to this object, so a test declares its Timers
    // before the BranchLookups that uses them; locals are destroyed in reverse order.
    std::deque<std::function<void()>> due;
    BranchLookups::Later later() {
        // The delay is ignored: callbacks wait in the order they were set, and nothing runs until
        // the test calls run_until.
        return [this](int, std::function<void()> fn) { due.push_back(std::move(fn)); };
    }
    // Runs the timers (and those they set) until `done` or `ms` have passed.
    void run_until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            // An empty queue ends the run before the time is up, so a caller must check its result
            // afterwards and not assume that `done` came true.
            if (due.empty()) break;
            // Taken off the queue before the call, because fn may set another timer. That one goes
            // behind those already waiting, and `done` is looked at again between any two
            // callbacks.
            auto fn = std::move(due.front());
            due.pop_front();
            fn();
            // Gives the worker thread time to get on, and keeps a callback that sets itself again
            // from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// The name of the query comes back as the name of the row, so a test can tell which query an
// answer belongs to.
Records one(const std::string& name) { return Records{Record{{"name", name}, {"ok", true}, {"items", Record::array()}}}; }

TEST(BranchLookups, OneRunsAtATimeAndALaterOneTakesThePlaceOfOneWaiting) {
    Timers timers;
    BranchLookups lookups(timers.later());
    std::atomic<bool> release{false};
    // `at_once` goes up when an ask begins and down when it ends, and `most` keeps its peak. Had
    // "c" begun while "a" was held, the peak would be 2.
    std::atomic<int> at_once{0}, most{0};
    // `asked` is filled inside the ask and has no lock, so it is read only after both answers are
    // in.
    std::vector<std::string> asked, answered;
    const BranchAsk ask = [&](const Records&, const Record& q) {
        most = std::max(most.load(), ++at_once);
        asked.push_back(text_of(q["name"]));
        while (q["name"] == "a" && !release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --at_once;
        return one(text_of(q["name"]));
    };
    // Three starts in a row: "a" runs and is held, "b" waits, then "c" takes the place of "b". The
    // callback of "b" is dropped with it, which is why two answers are expected below and not
    // three.
    for (const char* name : {"a", "b", "c"})
        lookups.start(ask, Records{Record{{"host", "h"}}}, Record{{"name", name}},
                      [&, name](const Records& res) { answered.push_back(name + std::string(":") + text_of(res[0]["name"])); });
    EXPECT_TRUE(lookups.busy());
    timers.run_until([&] { return false; }, 200);  // nothing ends while "a" is held
    EXPECT_TRUE(answered.empty());
    // Set only after the check that nothing was answered; from here "a" can end and "c" can begin.
    release = true;
    timers.run_until([&] { return answered.size() == 2; });
    EXPECT_EQ(answered, (std::vector<std::string>{"a:a", "c:c"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "c"})) << "the one that gave its place is never asked";
    EXPECT_EQ(most, 1);
    EXPECT_FALSE(lookups.busy());
}

TEST(BranchLookups, AFailingOrLateWorkerEndsInOneServerFailureAndNobodyToAskInAnEmptyList) {
    Timers timers;
    // The second argument is the time limit, here 100 ms, so that the late worker below is given
    // up well within the 5000 ms of run_until.
    BranchLookups lookups(timers.later(), 100);
    Records got;
    bool called = false;
    const auto done = [&](const Records& res) {
        got = res;
        called = true;
    };
    // The exception leaves the ask on the worker and must arrive as an ordinary answer. Its text
    // of 300 characters is longer than the failure row keeps, so the cut to 160 shows below.
    lookups.start([](const Records&, const Record&) -> Records { throw std::runtime_error(std::string(300, 'x')); },
                  Records{}, Record::object(), done);
    EXPECT_FALSE(called) << "never inside the call";
    timers.run_until([&] { return called; });
    // An ASSERT, since the lines after it index the first row.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["name"], "Server");
    EXPECT_EQ(got[0]["ok"], false);
    EXPECT_EQ(text_of(got[0]["err"]).size(), 160u);

    // The same `done` serves all three lookups, so the flag is cleared before each new start;
    // otherwise run_until would return at once on the old answer.
    called = false;
    std::atomic<bool> stop{false};
    lookups.start([&](const Records&, const Record&) {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return one("late");
    }, Records{}, Record::object(), done);
    timers.run_until([&] { return called; });
    // Lets the worker leave its loop. It is set only after the failure arrived, so the time limit
    // and not the worker's own answer ended the lookup.
    stop = true;
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["err"], "vaxt bitdi: filiallar cavab vermədi");

    called = false;
    // An empty function stands for nobody to ask. The answer still comes through the timers, not
    // inside start.
    lookups.start({}, Records{}, Record::object(), done);
    EXPECT_FALSE(called);
    timers.run_until([&] { return called; });
    // Also shows that the row "late" did not come through in this run: it would have left one
    // record in `got`.
    EXPECT_TRUE(got.empty());
}

TEST(BranchTxt, OneStoresAnswerAsOneLine) {
    struct Case {
        Record r;
        // `unit` is the fallback for an item that names no unit of its own.
        std::string unit, line;
    };
    // The item's own unit wins ("kq" over "ədəd"), an empty unit leaves no space after the number,
    // and a missing stock counts as 0. The split into shop and storeroom is added when the item
    // carries both: 10 + 2 beside the total of 12.
    const std::vector<Case> cases = {
        {Record{{"ok", false}}, "ədəd", "əlaqə yoxdur"},
        {Record{{"ok", true}, {"items", Record::array()}}, "ədəd", "bu mal yoxdur"},
        {Record{{"ok", true}, {"items", {{{"stock", 12}, {"unit", "kq"}}}}}, "ədəd", "12 kq"},
        {Record{{"ok", true}, {"items", {{{"stock", 2.5}}}}}, "ədəd", "2.5 ədəd"},
        {Record{{"ok", true}, {"items", {{{"stock", 4}}}}}, "", "4"},
        {Record{{"ok", true}, {"items", {{{"stock", 12}, {"wh", 2}, {"shop", 10}}}}}, "ədəd",
         "12 ədəd  (mağaza 10 · anbar 2)"},
        {Record{{"ok", true}, {"items", {{{"name", "x"}}}}}, "ədəd", "0 ədəd"},
    };
    for (const Case& c : cases) EXPECT_EQ(branch_txt(c.r, c.unit), c.line) << c.r.dump();
}

}  // namespace
}  // namespace varokan::app

namespace varokan::app {
namespace {

// A network till that lists no stores asks its server, which asks the stores it lists,
// only for a user logged in on the till; real servers on 127.0.0.1.
class BranchViaServer : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::init_store_module(true);
        // The process id keeps test runs going on at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("varokan-viaserver-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        set_data_dir(dir.string());
        server = std::make_unique<testing::LoopbackShop>(dir / "server");
        branch = std::make_unique<testing::LoopbackShop>(dir / "branch");
        // The goods are added to the branch only, so the stock of 9 expected later has to come
        // from there. The reload follows both writes.
        branch->with_store([](DataStore& store) {
            Record p = testing::product("Çay Qara", 2.5);
            p["barcode"] = "4760000000017";
            testing::set_stock(store, store.add_product(p), 9);
            store.reload_products();
            return Record();
        });
    }
    void TearDown() override {
        // The till goes first, as it is a client of the server; the folder is removed last, once
        // both shops are closed.
        till.reset();
        branch.reset();
        server.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<testing::LoopbackShop> server, branch;
    std::unique_ptr<StoreInterface> till;
};

TEST_F(BranchViaServer, TheServerAsksItsStoresForItsTillOnlyInsideALogin) {
    // The server computer's list (this process's network file serves as the server's): the
    // branch, paired with its join code.
    ASSERT_TRUE(net::test_connection("127.0.0.1", branch->port(), testing::LoopbackShop::JOIN).first);
    // An empty string means the store was added; otherwise the text is shown by the failed
    // assertion.
    ASSERT_EQ(net::add_branch_peer("Gəncə", "127.0.0.1", branch->port()), "");
    // The till is given the server's port, not the branch's.
    till = net::open_remote_store(net::RemoteTarget{"market", "127.0.0.1", server->port(), testing::LoopbackShop::JOIN});
    const BranchAsk ask = lan_branch_ask(till.get());
    // The empty list plays a till that lists no stores itself; with it, the way through the server
    // is chosen.
    EXPECT_TRUE(branch_via_server({}, till.get()));
    const Record query{{"barcode", "4760000000017"}, {"name", "Çay Qara"}, {"mode", "market"}};
    try {
        ask({}, query);
        // Reached only if ask did not throw. FAIL returns from the test and throws nothing by
        // default, so the catch below does not take it for the expected error.
        FAIL() << "asked without a login";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Sessiya"), std::string::npos) << e.what();
    }
    // The same `ask`, made before the login, is used again, so the login must count at the time of
    // asking.
    ASSERT_TRUE(till->authenticate("admin1", "123").is_object());
    const Records answers = ask({}, query);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]["name"], "Gəncə");
    EXPECT_EQ(answers[0]["items"][0]["stock"], 9.0);
    // Till and server share one network file here, so the till's own list is not empty; that is
    // why the empty list is passed by hand above.
    EXPECT_TRUE(branch_peers_of(till.get()).size() == 1u) << "this process's file lists the store";
}

}  // namespace
}  // namespace varokan::app
