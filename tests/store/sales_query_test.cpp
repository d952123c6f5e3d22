// The sales history's queries on the store: period bounds against stored times with and
// without a fraction of a second, the user and the search narrowing the figures as they
// narrow the list, the limit cutting the list but not the count of all matching sales,
// and the plans of the history's common queries reading by an index, not the whole table.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "store/sale_writer.h"
#include "store/sales_reading.h"
#include "tests/store/store_fixture.h"

using namespace varokan;

namespace {

// Sales are put in with add, which calls write_sale directly rather than add_sale, so a test can
// choose the id, time, user and status freely. The tests then read them back through the store's
// queries.
class SalesQuery : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    // Each name becomes a line of one piece at price 1, whatever the total is. The revenue
    // expected below follows the total, not the lines.
    void add(const std::string& id, const std::string& at, const std::string& user,
             const std::string& status, double total, const Texts& names) {
        Record items = Record::array();
        for (const std::string& n : names)
            items.push_back(Record{{"name", n}, {"price", 1}, {"quantity", 1}});
        store->conn().transaction([&] {
            write_sale(store->conn(), Record{{"id", id},
                                             {"created_at", at},
                                             {"total", total},
                                             {"payment_method", "Nəğd"},
                                             {"status", status},
                                             {"cashier_username", user},
                                             {"items", items}});
        });
    }
    // Keeps the order of the sales, so comparing ids also checks that the newest come first.
    Texts ids(const Records& sales) {
        Texts out;
        for (const Record& s : sales) out.push_back(s["id"]);
        return out;
    }
    // Asks SQLite how it would run the query, without running it, and returns the text of each
    // step. The condition is glued to the table name, so it must be empty or begin with a space.
    // The ORDER BY belongs to the question: without it a plan would not show whether a sort is
    // needed.
    Texts plan(const std::string& where, const Params& params) {
        Texts steps;
        for (const Record& r : store->conn().query("EXPLAIN QUERY PLAN SELECT * FROM sales" +
                                                       where + " ORDER BY created_at DESC LIMIT 1000",
                                                   params))
            steps.push_back(text_of(r["detail"]));
        return steps;
    }
};

// The start of a period is included and its end is not: "midnight" belongs to the day it begins
// and is missing from the day before. As text, a time without a fraction sorts before the same
// time with one, so "after" stays behind the bound. The revenue is 2 + 3 = 5.
TEST_F(SalesQuery, DayBoundsMeetStoredTimesWithTheirFractions) {
    add("late", "2025-03-04T23:59:59.999999", "kassir1", "completed", 1, {"Su"});
    add("midnight", "2025-03-05T00:00:00", "kassir1", "completed", 2, {"Su"});
    add("after", "2025-03-05T00:00:00.000001", "kassir1", "completed", 3, {"Su"});
    const Record none;
    EXPECT_EQ(ids(store->query_sales("2025-03-05T00:00:00")), (Texts{"after", "midnight"}));
    EXPECT_EQ(ids(store->query_sales("2025-03-04T00:00:00", "2025-03-05T00:00:00")), Texts{"late"});
    EXPECT_EQ(store->sales_stats("2025-03-05T00:00:00")["revenue"], 5.0);
}

TEST_F(SalesQuery, TheUserAndTheSearchNarrowTheFiguresAsTheList) {
    // The totals are exact in binary, so their sums can be compared without a tolerance.
    add("s1", "2025-03-05T09:00:00", "kassir1", "completed", 1.5, {"Çörək", "Su"});
    add("s2", "2025-03-05T10:00:00", "kassir2", "completed", 2.25, {"ÇÖRƏK ağ"});
    add("s3", "2025-03-05T11:00:00", "kassir1", "refunded", 4, {"Pendir"});
    add("s4", "2025-03-05T12:00:00", "kassir1", "completed", 8, {"Süd"});
    struct Case {
        Record username, q;
        Texts ids;
        int count, refunds;
        double revenue;
    };
    // A null value leaves that filter open.
    const Record none;
    // Refunded sales are listed but bring no revenue and have a count of their own: for kassir1
    // the list has three, count is 2, refunds 1, and revenue 1.5 + 8 = 9.5. Searching ignores case
    // beyond ASCII too, as "çörək" finds "ÇÖRƏK ağ". The "s_" case finds s3, whose only line is
    // "Pendir", so the search looks at more than line names.
    const std::vector<Case> cases = {
        {"kassir1", none, {"s4", "s3", "s1"}, 2, 1, 9.5},
        {"kassir2", none, {"s2"}, 1, 0, 2.25},
        {none, "çörək", {"s2", "s1"}, 2, 0, 3.75},
        {"kassir1", "çörək", {"s1"}, 1, 0, 1.5},
        {none, "SÜD", {"s4"}, 1, 0, 8.0},
        {none, "pendir", {"s3"}, 0, 1, 0.0},
        {none, "s_", {"s4", "s3", "s2", "s1"}, 3, 1, 11.75},  // "_" is any one letter
        {"nobody", none, {}, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.username.dump() + " " + c.q.dump());
        EXPECT_EQ(ids(store->query_sales(none, none, none, none, c.username, c.q)), c.ids);
        const Record stats = store->sales_stats(none, none, none, none, c.username, c.q);
        EXPECT_EQ(stats["count"], c.count);
        EXPECT_EQ(stats["refund_count"], c.refunds);
        EXPECT_EQ(stats["revenue"], c.revenue);
        // Rows counts refunded sales as well, so it must match the length of the list, not count.
        EXPECT_EQ(stats["rows"], static_cast<int>(c.ids.size()));
    }
}

// A worker thread reads the history on a read-only connection of its own to the store's
// file and finds what the store finds on its connection, the search included.
TEST_F(SalesQuery, AWorkerThreadReadsTheHistoryApartAsTheStoreReadsIt) {
    add("s1", "2025-03-05T09:00:00", "kassir1", "completed", 1.5, {"Çörək", "Su"});
    add("s2", "2025-03-05T10:00:00", "kassir2", "completed", 2.25, {"ÇÖRƏK ağ"});
    add("s3", "2025-03-05T11:00:00", "kassir1", "refunded", 4, {"Pendir"});
    const Record none;
    // The filters go from none to several together. The third leaves only s3, by time, user and
    // search; the fourth drops s3 for its status.
    const std::vector<SalesFilter> filters = {
        {},
        {none, none, none, none, none, "çörək"},
        {"2025-03-05T09:30:00", none, none, none, "kassir1", "PENDIR"},
        {none, none, none, "completed", none, "s_"},
    };
    for (const SalesFilter& f : filters) {
        SCOPED_TRACE(f.q.dump() + " " + f.username.dump());
        Record apart;
        // The thread is joined at once, so the result is complete before it is read and the two
        // connections are not used at the same time. An exception leaving the lambda would end the
        // whole process, not just this test.
        std::thread([&] { apart = read_history_apart(store->reader_path(), f, 1000); }).join();
        const Records sales = store->query_sales(f.start, f.end, f.payment, f.status, f.username, f.q, 1000);
        // The list is turned into a Record so that both sides have the same type. Both readings
        // use the limit 1000.
        EXPECT_EQ(apart["sales"], Record(sales));
        EXPECT_EQ(apart["stats"], store->sales_stats(f.start, f.end, f.payment, f.status, f.username, f.q));
    }
}

TEST_F(SalesQuery, TheLimitCutsTheListNotTheCountOfAllMatching) {
    // One transaction around the loop means a single commit instead of 2417.
    store->conn().transaction([&] {
        for (int i = 0; i < 2417; ++i) {
            char at[32];
            // Sale i falls i minutes after the start of 1 March, so ids and times grow together.
            // For i = 2416 the day is 1 + 1 = 2, the hour 40 % 24 = 16 and the minute 16, giving
            // 2025-03-02T16:16:00.
            std::snprintf(at, sizeof at, "2025-03-%02dT%02d:%02d:00", 1 + i / 1440, i / 60 % 24, i % 60);
            write_sale(store->conn(), Record{{"id", "s" + std::to_string(i)},
                                             {"created_at", at},
                                             {"total", 1},
                                             {"payment_method", "Nəğd"},
                                             {"items", Record::array({Record{
                                                           {"name", "Su"}, {"price", 1}, {"quantity", 1}}})}});
        }
    });
    const Records newest = store->query_sales(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1000);
    ASSERT_EQ(newest.size(), 1000u);
    EXPECT_EQ(newest.front()["id"], "s2416");
    // The newest thousand run from 2416 down to 2416 - 999 = 1417.
    EXPECT_EQ(newest.back()["id"], "s1417");
    // The last sale of the list must have its lines too, not just the first ones.
    EXPECT_EQ(newest.back()["items"].size(), 1u);
    EXPECT_EQ(store->sales_stats()["rows"], 2417);
    EXPECT_EQ(store->query_sales(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 999).size(), 999u);
}

TEST_F(SalesQuery, TheHistorysQueriesReadByAnIndex) {
    struct Case {
        std::string where;
        Params params;
        std::string index;
    };
    // The index expected is the one on time even where only the cashier is given: it delivers rows
    // already in the order asked for, so reading can stop at the limit.
    const std::vector<Case> cases = {
        {" WHERE created_at >= ?", {"2025-03-05T00:00:00"}, "idx_sales_created"},
        // A cashier's own sales, of a period or of all time, walked in time order.
        {" WHERE created_at >= ? AND cashier_username = ?", {"2025-02-04T00:00:00", "kassir1"},
         "idx_sales_created"},
        {" WHERE cashier_username = ?", {"kassir1"}, "idx_sales_created"},
        {"", {}, "idx_sales_created"},
    };
    for (const Case& c : cases) {
        const Texts steps = plan(c.where, c.params);
        std::string joined;
        for (const std::string& s : steps) joined += s + "; ";
        // A temporary B-tree in the plan would mean that SQLite gathers the matching rows and
        // sorts them before returning the first.
        EXPECT_EQ(joined.find("USE TEMP B-TREE"), std::string::npos) << c.where << ": " << joined;
        EXPECT_NE(joined.find("USING INDEX " + c.index), std::string::npos) << c.where << ": " << joined;
    }
    // The search looks up a sale's line names in an index of its own, not in the lines.
    std::string search;
    // A pattern that begins with % cannot be looked up by name, so the sale's id has to lead into
    // the index.
    for (const Record& r : store->conn().query(
             "EXPLAIN QUERY PLAN SELECT 1 FROM sales WHERE EXISTS (SELECT 1 FROM sale_items si "
             "WHERE si.sale_id = sales.id AND pylower(si.name) LIKE ?)",
             {"%su%"}))
        search += text_of(r["detail"]) + "; ";
    // COVERING means that the names are read from the index itself, without visiting the rows of
    // sale_items.
    EXPECT_NE(search.find("COVERING INDEX idx_items_sale_name"), std::string::npos) << search;
}

}  // namespace
