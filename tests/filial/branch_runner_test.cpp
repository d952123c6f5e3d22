/*
 * Runs the branch runner against a relay, with its hooks replaced by recorders: delayed calls go
 * into a queue, notices into a list and tile redraws into a counter. A test starts a sync, a tick
 * or a cloud copy and then pumps the queue, which is how results from the workers reach its
 * callbacks. Until the queue is pumped, the runner stays busy. Stopping the relay shows how a
 * failure is reported and that nothing is left waiting afterwards.
 */
#include "net/filial/branch_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "net/filial/transfers.h"
#include "tests/filial/relay_fixture.h"

namespace varokan::testing {
namespace {

using namespace filial;

// The window's timers as a queue the test runs; each round waits a little for the workers.
struct FakeTimers {
    // Run from the front in the order of queuing; the delay asked for is not kept.
    std::deque<std::function<void()>> due;
    // Counts the calls already run as well, so zero means that nothing was ever queued.
    int scheduled = 0;
    // Ends when the queue is empty or after `rounds` calls, so a call that keeps queuing itself
    // cannot hang a test. 400 rounds of 10 ms leave the workers about 4 seconds.
    void pump(int rounds = 400) {
        for (int i = 0; i < rounds && !due.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Taken out before it runs: whatever the call queues lands behind the rest, and an
            // empty queue then means no work is left.
            auto fn = std::move(due.front());
            due.pop_front();
            fn();
        }
    }
};

class BranchRunnerTest : public RelayTest {
  protected:
    // The hooks refer to the shop and to this fixture, so the runner must not outlive either. The
    // store is looked up in the shop at each call, not once at the start.
    std::unique_ptr<BranchRunner> runner_for(Shop& shop, const std::string& user = "Aynur Əliyeva") {
        BranchHooks h;
        h.store = [&shop] { return shop.store.get(); };
        h.after = [this](int, std::function<void()> fn) {
            ++timers.scheduled;
            timers.due.push_back(std::move(fn));
        };
        h.user = [user] { return user; };
        // Both kinds of notice share one list, so a count of notices covers transfers and join
        // requests together.
        h.transfers_arrived = [this](const std::string& text, const Record&) { notices.push_back(text); };
        h.requests_waiting = [this](const std::string& text) { notices.push_back(text); };
        h.catalogue_applied = [this] { ++grid_redraws; };
        return std::make_unique<BranchRunner>(std::move(h));
    }
    FakeTimers timers;
    Texts notices;
    int grid_redraws = 0;
};

TEST_F(BranchRunnerTest, ShopOutsideANetworkStartsNothing) {
    auto runner = runner_for(*branch);
    // Starts as text, so a null can only have come from the callback, which here answers without
    // any pumping.
    Record got = "unset";
    runner->sync([&](const Record& r) { got = r; });
    EXPECT_TRUE(got.is_null());
    runner->tick();
    EXPECT_EQ(timers.scheduled, 0);
    EXPECT_FALSE(runner->busy());
}

TEST_F(BranchRunnerTest, SyncRunsOnAWorkerAndTellsOfNewTransfersOnce) {
    link_both();
    const std::string tea = centre->add("Çay", 3, 10, "111");
    // Sent before the branch's runner exists, so its first sync already finds the transfer at the
    // relay.
    transfer_send(*centre->store, text_of(cfg(*branch->store)["bid"]), "Nərimanov",
                  Record::array({Record{{"product_id", tea}, {"quantity", 2}}}), "", "Admin");
    auto runner = runner_for(*branch);
    Record first, again = "unset";
    runner->sync([&](const Record& r) { first = r; });
    EXPECT_TRUE(runner->busy());
    runner->sync([&](const Record& r) { again = r; });  // one sync at a time
    EXPECT_TRUE(again.is_null());
    timers.pump();
    EXPECT_FALSE(runner->busy());
    ASSERT_EQ(first["ok"], true) << first.dump();
    EXPECT_EQ(runner->incoming().size(), 1u);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "🏬  Mərkəz-dən köçürmə gəldi (1 mal) — qəbul etmək üçün baxın");
    runner->sync();
    timers.pump();
    EXPECT_EQ(notices.size(), 1u);  // the same transfer is not announced again
}

// Goods cards booked by a sync redraw the sale screen's tiles; a sync that booked none does not.
TEST_F(BranchRunnerTest, BookedGoodsCardsRedrawTheTilesOnce) {
    link_both();
    centre->add("Çay", 3, 10, "111");
    auto at_centre = runner_for(*centre);
    // The centre has to sync first, because this puts the tea at the relay for the branch's sync
    // to book.
    at_centre->sync();
    timers.pump();
    EXPECT_EQ(grid_redraws, 0);  // the centre published; it booked nothing
    auto at_branch = runner_for(*branch);
    Record out;
    at_branch->sync([&](const Record& r) { out = r; });
    timers.pump();
    ASSERT_EQ(out["ok"], true) << out.dump();
    EXPECT_EQ(grid_redraws, 1);
    at_branch->sync();
    timers.pump();
    EXPECT_EQ(grid_redraws, 1);
}

TEST_F(BranchRunnerTest, CentreHearsOfAWaitingStore) {
    ASSERT_EQ(create(*centre->store, "Şəbəkə", "Mərkəz")["ok"], true);
    // The branch has asked to join but nobody has approved it yet, which is the state the notice
    // tells of.
    ASSERT_EQ(join_start(*branch->store, text_of(invite_new(*centre->store, "Nərimanov")["code"]))["ok"], true);
    auto runner = runner_for(*centre);
    runner->tick();
    timers.pump();
    // Searched for rather than compared with the whole list, so other notices of the same tick do
    // not matter.
    EXPECT_NE(std::find(notices.begin(), notices.end(),
                        "🏬  «Nərimanov» filialı şəbəkəyə qoşulmaq istəyir — təsdiq gözləyir"),
              notices.end());
}

TEST_F(BranchRunnerTest, FailedRequestCheckEndsItsPolling) {
    ASSERT_EQ(create(*centre->store, "Şəbəkə", "Mərkəz")["ok"], true);
    relay->stop();
    auto runner = runner_for(*centre);
    runner->tick();
    timers.pump();
    // A check that queued itself again after the failure would still have an entry here, however
    // many rounds were pumped.
    EXPECT_TRUE(timers.due.empty());
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(runner->busy());
}

TEST_F(BranchRunnerTest, CloudCopyReportsProgressAndRemembersItsTime) {
    link_both();
    auto runner = runner_for(*centre);
    std::vector<std::pair<long long, long long>> seen;
    bool done = false, ok = false;
    runner->backup([&](long long a, long long b) { seen.push_back({a, b}); },
                   [&](bool good, const std::string&) { done = true, ok = good; });
    EXPECT_TRUE(runner->backup_busy());
    timers.pump();
    ASSERT_TRUE(done);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(runner->backup_busy());
    ASSERT_FALSE(seen.empty());
    // The last report has the done count equal to the total.
    EXPECT_EQ(seen.back().first, seen.back().second);
    EXPECT_FALSE(text_of(centre->store->get_meta(LAST_BACKUP_KEY, "")).empty());
    relay->stop();
    // Clears the time stored by the first copy, so the empty value at the end shows that a failed
    // copy stores none.
    centre->store->set_meta(LAST_BACKUP_KEY, "");
    std::string why;
    // A copy may be started without a progress callback; the failure's text comes with the final
    // one.
    runner->backup(nullptr, [&](bool good, const std::string& text) { ok = good, why = text; });
    timers.pump();
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, "VPS serverinə qoşulmaq olmadı (internet?)");
    EXPECT_EQ(text_of(centre->store->get_meta(LAST_BACKUP_KEY, "")), "");
}

}  // namespace
}  // namespace varokan::testing
