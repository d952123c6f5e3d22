// Two terminals, each a computer of its own with its own box, open the same table while the
// server is away, each queuing its opening with its own id, time and offline number as the
// offline opening does. When the server is back both openings arrive: the table holds two
// bills, neither joined nor dropped behind anyone's back, and the clash is in the manager's
// list and the audit log.
#include <gtest/gtest.h>

#include "restaurant/store/table_clashes.h"
#include "store/editions.h"
#include "tests/net/terminal_orders_fixture.h"

namespace varokan::testing {
namespace {

constexpr const char* SECOND_WAITER_PIN = "6262";

class TableClash : public TerminalOrdersTest {
  protected:
    void SetUp() override {
        TerminalOrdersTest::SetUp();
        on_server([&](restaurant::RestoranStore& rs) {
            rs.rs_save_staff("Nigar Əliyeva", "waiter", SECOND_WAITER_PIN);
            return Record();
        });
        // Another computer: another address of the same server, so another box and id.
        net::RemoteTarget t = server->target(5);
        t.host = "localhost";
        bar = std::make_unique<net::RestoranRemote>(t, std::make_shared<net::MemoryPairingBook>(),
                                                    net::LinkTimes{1, 2, 0.3}, quick_beats());
        bar->authenticate(TERMINAL_USER, TERMINAL_PASSWORD);
        ASSERT_NE(bar->rs_term(), terminal->rs_term());
    }
    void TearDown() override {
        bar.reset();
        TerminalOrdersTest::TearDown();
    }
    // `on` queues an opening of `table_id` for `who` as its offline opening does.
    static std::string queue_opening(net::RestoranRemote& on, const std::string& table_id,
                                     const Record& who, int number) {
        const std::string oid = uid();
        on._rs_put("rs_open_order", Record::array({table_id, who}),
                   Record{{"oid", oid}, {"at", net::RestoranRemote::_now()}, {"number", number}});
        return oid;
    }
    std::unique_ptr<net::RestoranRemote> bar;
};

TEST_F(TableClash, TwoTerminalsThatOpenedOneTableOfflineEndWithBothBillsAndTheClashShown) {
    Record nigar = bar->rs_staff_login(SECOND_WAITER_PIN);
    nigar["term"] = bar->rs_term();
    const Record aysel = staff();
    stop_server();
    ASSERT_TRUE(eventually([&] { return bar->offline(); }));
    const std::string first = queue_opening(*terminal, table, aysel, 901);
    const std::string second = queue_opening(*bar, table, nigar, 901);

    start_server();
    ASSERT_TRUE(eventually([&] { return terminal->box().pending().empty(); }));
    ASSERT_TRUE(eventually([&] {
        try {
            (void)bar->link().ping();
        } catch (const std::exception&) {
        }
        return bar->box().pending().empty();
    }));
    EXPECT_EQ(on_server_count("rs_orders WHERE table_id = '" + table + "' AND status = 'open'"), 2);
    EXPECT_EQ(on_server_count("rs_orders WHERE id IN ('" + first + "', '" + second + "')"), 2);

    const Record kamran = manager_staff();
    const Records clashes = terminal->rs_pay_clashes(kamran);
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0]["kind"], restaurant::TABLE_CLASH);
    EXPECT_NE(text_of(clashes[0]["details"]).find("Stol 1: oflayn açılan №"), std::string::npos)
        << clashes[0]["details"];
    // The manager joins them into one bill: the table is whole again.
    EXPECT_FALSE(terminal->rs_merge_table(table, kamran).is_null());
    EXPECT_EQ(on_server_count("rs_orders WHERE table_id = '" + table + "' AND status = 'open'"), 1);
}

}  // namespace
}  // namespace varokan::testing
