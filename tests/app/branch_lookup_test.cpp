// The lookups of stock in other stores of one screen: one at a time, the latest waiting one
// kept, every answer handed back through the screen's timers, a failed or late worker turned
// into one "Server" failure; and one store's answer as a line of text.
#include "app/background/branch_lookup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace varokan::app {
namespace {

// The screen's timers: kept in order and run when the test says.
struct Timers {
    std::deque<std::function<void()>> due;
    BranchLookups::Later later() {
        return [this](int, std::function<void()> fn) { due.push_back(std::move(fn)); };
    }
    // Runs the timers (and those they set) until `done` or `ms` have passed.
    void run_until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            if (due.empty()) break;
            auto fn = std::move(due.front());
            due.pop_front();
            fn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

Records one(const std::string& name) { return Records{Record{{"name", name}, {"ok", true}, {"items", Record::array()}}}; }

TEST(BranchLookups, OneRunsAtATimeAndALaterOneTakesThePlaceOfOneWaiting) {
    Timers timers;
    BranchLookups lookups(timers.later());
    std::atomic<bool> release{false};
    std::atomic<int> at_once{0}, most{0};
    std::vector<std::string> asked, answered;
    const BranchAsk ask = [&](const Records&, const Record& q) {
        most = std::max(most.load(), ++at_once);
        asked.push_back(text_of(q["name"]));
        while (q["name"] == "a" && !release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --at_once;
        return one(text_of(q["name"]));
    };
    for (const char* name : {"a", "b", "c"})
        lookups.start(ask, Records{Record{{"host", "h"}}}, Record{{"name", name}},
                      [&, name](const Records& res) { answered.push_back(name + std::string(":") + text_of(res[0]["name"])); });
    EXPECT_TRUE(lookups.busy());
    timers.run_until([&] { return false; }, 200);  // nothing ends while "a" is held
    EXPECT_TRUE(answered.empty());
    release = true;
    timers.run_until([&] { return answered.size() == 2; });
    EXPECT_EQ(answered, (std::vector<std::string>{"a:a", "c:c"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "c"})) << "the one that gave its place is never asked";
    EXPECT_EQ(most, 1);
    EXPECT_FALSE(lookups.busy());
}

TEST(BranchLookups, AFailingOrLateWorkerEndsInOneServerFailureAndNobodyToAskInAnEmptyList) {
    Timers timers;
    BranchLookups lookups(timers.later(), 100);
    Records got;
    bool called = false;
    const auto done = [&](const Records& res) {
        got = res;
        called = true;
    };
    lookups.start([](const Records&, const Record&) -> Records { throw std::runtime_error(std::string(300, 'x')); },
                  Records{}, Record::object(), done);
    EXPECT_FALSE(called) << "never inside the call";
    timers.run_until([&] { return called; });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["name"], "Server");
    EXPECT_EQ(got[0]["ok"], false);
    EXPECT_EQ(text_of(got[0]["err"]).size(), 160u);

    called = false;
    std::atomic<bool> stop{false};
    lookups.start([&](const Records&, const Record&) {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return one("late");
    }, Records{}, Record::object(), done);
    timers.run_until([&] { return called; });
    stop = true;
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["err"], "vaxt bitdi: filiallar cavab vermədi");

    called = false;
    lookups.start({}, Records{}, Record::object(), done);
    EXPECT_FALSE(called);
    timers.run_until([&] { return called; });
    EXPECT_TRUE(got.empty());
}

TEST(BranchTxt, OneStoresAnswerAsOneLine) {
    struct Case {
        Record r;
        std::string unit, line;
    };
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
