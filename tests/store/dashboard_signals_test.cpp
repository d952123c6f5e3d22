// The dashboard's cache on a pinned clock (the 90-second and 21-entry rules, the day and
// the signature in its stamp, callers' own copies), the change and view signatures over a
// real store, and the index that keeps the refund count of the signature cheap.
#include <gtest/gtest.h>

#include <stdexcept>

#include "store/clock.h"
#include "store/dash_cache.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

// A cache whose stamp and computation the test drives.
class DashCacheRules : public ::testing::Test {
  protected:
    // Midnight is 120 seconds away, so even at(100), 23:59:40, is still 17 May; a change of day
    // comes from the stamp a test sets, not from the clock.
    void SetUp() override { at(0); }
    // The pinned time is set through a free function and outlives the fixture, so it has to be
    // taken back for the tests that follow.
    void TearDown() override { set_fake_now(std::nullopt); }
    // `seconds` (with fractions) after 23:58:00 of 17 May 2024.
    void at(double seconds) {
        // The cast is needed because fractional seconds do not convert by themselves to the
        // clock's whole ticks.
        set_fake_now(local_time(2024, 5, 17, 23, 58, 0) +
                     std::chrono::duration_cast<std::chrono::system_clock::duration>(
                         std::chrono::duration<double>(seconds)));
    }
    Record get(const Record& key = "data") {
        // The stamp is read afresh at each call, so a test's edit counts from the next get().
        // "run" goes up only when the computation runs: the same number twice means the cache
        // answered.
        return cache.get(key, [this] { return stamp; }, [this] { return Record{{"run", ++runs}}; });
    }
    DashCache cache;
    Record stamp = Record::array({"2024-05-17", Record::array({0, 0.0, ""})});
    int runs = 0;
};

TEST_F(DashCacheRules, ServedForLessThanNinetySeconds) {
    EXPECT_EQ(get()["run"], 1);
    at(89.9);
    EXPECT_EQ(get()["run"], 1) << "89.9 seconds old: served";
    at(90.0);
    EXPECT_EQ(get()["run"], 2) << "90 seconds old: computed again";
    at(100);
    // The second entry was made at 90 and is 10 seconds old here. Were its age still counted from
    // the first one, it would be 100 seconds and this would be run 3.
    EXPECT_EQ(get()["run"], 2) << "the new entry counts from its own time";
}

TEST_F(DashCacheRules, ANewStampComputesAgain) {
    get();
    // The clock stands still in this test, so only the stamp can cause a new run. The signature
    // changes first, then the day alone, since either has to be enough.
    stamp[1][0] = 1;  // a sale came
    EXPECT_EQ(get()["run"], 2);
    stamp[0] = "2024-05-18";  // past midnight, the signature as before
    EXPECT_EQ(get()["run"], 3);
    EXPECT_EQ(get()["run"], 3);
}

TEST_F(DashCacheRules, CallersGetTheirOwnCopies) {
    Record first = get();
    // If the cache handed out its own record, the next get() would bring back 99 and the extra
    // field.
    first["run"] = 99;
    first["extra"] = "x";
    EXPECT_EQ(get(), (Record{{"run", 1}}));
}

TEST_F(DashCacheRules, MoreThanTwentyEntriesEmptyTheMemory) {
    // The keys differ only in their last element, which is enough to make 21 entries and runs 1 to
    // 21.
    for (int k = 0; k < 21; ++k) get(Record::array({"cats", "7", k}));
    EXPECT_EQ(cache.size(), 21u);
    get("data");
    EXPECT_EQ(cache.size(), 1u) << "emptied before the 22nd was stored";
    // "data" was run 22, so a key that was cached before now gives run 23.
    EXPECT_EQ(get(Record::array({"cats", "7", 0}))["run"], 23) << "the old entries are gone";
}

TEST_F(DashCacheRules, AStampThatCannotBeReadCachesNothing) {
    // Without a stamp the result is still computed and returned, but nothing is stored, since a
    // later call could not tell whether it was out of date.
    EXPECT_EQ(cache.get("data", []() -> Record { throw std::runtime_error("locked"); },
                        [this] { return Record{{"run", ++runs}}; })["run"],
              1);
    EXPECT_EQ(cache.size(), 0u);
    get();
    // The new stamp forces a computation, which throws through get(). The entry of run 2 must
    // survive under its old stamp; had it been dropped first, the last line would see run 3.
    EXPECT_THROW(cache.get("data", [this] { return Record::array({"2024-05-18"}); },
                           []() -> Record { throw std::runtime_error("no table"); }),
                 std::runtime_error);
    EXPECT_EQ(get()["run"], 2) << "a failed computation leaves the entry as it was";
}

class DashboardSignals : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Noon of 17 May is "now" for the whole test: rows dated the 17th are today's, those of
        // the 16th yesterday's.
        set_fake_now(local_time(2024, 5, 17, 12, 0, 0));
        open("market");
    }
    void sale(const std::string& id, const std::string& at, double total, const std::string& status = "completed",
              const Record& refunded_at = nullptr) {
        // A sale without a refund passes a null refunded_at.
        insert_row(*store, "sales", {{"id", id}, {"created_at", at}, {"total", total}, {"status", status},
                                     {"refunded_at", refunded_at}});
    }
};

TEST_F(DashboardSignals, TodaysActivityInEightValues) {
    // Read from the store instead of written as a number; the same value is expected at the end,
    // so sales and expenses must not move it.
    const int64_t ver = store->products_ver();
    EXPECT_EQ(store->dashboard_signature(), Record::array({0, 0.0, "", 0, 0, 0, 0, ver})) << "nothing today";
    sale("a1", "2024-05-16T18:00:00", 50, "refunded", "2024-05-17T09:00:00");  // yesterday's, refunded today
    sale("a2", "2024-05-17T10:00:00.250000", 10.005);
    sale("a3", "2024-05-17T11:00:00", 2.5, "refunded", "2024-05-17T11:30:00");
    insert_row(*store, "expenses", {{"id", "e1"}, {"created_at", "2024-05-17T08:00:00"}, {"category", "Digər"}, {"amount", 5}});
    const Record sig = store->dashboard_signature();
    // Two sales (a2, a3) add up to 10.005 + 2.5 = 12.505, rounded to 12.51, the later one at
    // 11:00. Two refunds (a1, a3) go by the time of the refund, so a1 counts there while its 50
    // stays out of the sum. The 1 is the expense.
    EXPECT_EQ(sig, Record::array({2, 12.51, "2024-05-17T11:00:00", 2, 1, 0, 0, ver}))
        << "a sale refunded today counts among today's sales and refunds";
}

TEST_F(DashboardSignals, DashboardResultsFollowTheSignature) {
    int runs = 0;
    auto data = [&] { return store->_dash_cached("data", [&] { return Record{{"run", ++runs}}; }); };
    data();
    set_fake_now(local_time(2024, 5, 17, 12, 0, 10));
    EXPECT_EQ(data()["run"], 1) << "nothing new in ten seconds";
    sale("b1", "2024-05-17T12:00:05", 3);
    EXPECT_EQ(data()["run"], 2) << "a sale came";
    // The number of sales and the latest time stay as they were; only the sum goes from 3 to 4, so
    // the signature must carry the sum to notice an edited sale.
    sql("UPDATE sales SET total = 4 WHERE id = 'b1'");
    EXPECT_EQ(data()["run"], 3) << "the day's sum moved";
}

TEST_F(DashboardSignals, TheViewSignatureAndATableItCannotRead) {
    sql("INSERT INTO shifts(id, opened_at, status, username, full_name) VALUES ('s1', '2024-05-17T08:00:00', 'open', "
        "'k1', 'Kassir')");
    Record view = store->dashboard_view_sig();
    ASSERT_EQ(view.size(), 22u);
    EXPECT_EQ(Record(Record::array_t(view.begin(), view.begin() + 8)), store->dashboard_signature());
    EXPECT_EQ(view[13], store->conn().scalar("SELECT MAX(rowid) FROM shifts"));
    EXPECT_EQ(view[20], Record::array({"", 1}));
    EXPECT_EQ(view[21], 0);
    // A missing table may cost only its own place, number 17, which turns null; the list keeps its
    // 22 values so that the others stay at their positions.
    sql("DROP TABLE shift_cash_in");
    const Record without = store->dashboard_view_sig();
    ASSERT_EQ(without.size(), 22u);
    EXPECT_TRUE(without[17].is_null());
    view[17] = nullptr;
    EXPECT_EQ(without, view) << "the other values as before";
}

// The refund count reads an index, and an older file gets it when it opens.
TEST_F(DashboardSignals, RefundTimesAreIndexed) {
    auto plan = [&] {
        std::string out;
        // The plan comes as several rows; their details are joined so that one search finds the
        // index name in whichever step uses it.
        for (const Record& r : store->conn().query(
                 "EXPLAIN QUERY PLAN SELECT COUNT(*) FROM sales WHERE status = 'refunded' AND refunded_at >= ?",
                 {"2024-05-17T00:00:00"}))
            out += text_of(r["detail"]) + ";";
        return out;
    };
    EXPECT_NE(plan().find("idx_sales_refunded"), std::string::npos) << plan();
    // Dropping the index puts the file in the state of one made before the index existed; opening
    // it again has to bring the index back exactly once.
    sql("DROP INDEX idx_sales_refunded");
    reopen();
    EXPECT_EQ(count("sqlite_master WHERE name = 'idx_sales_refunded'"), 1);
}

}  // namespace
}  // namespace varokan::testing
