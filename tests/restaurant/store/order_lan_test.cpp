#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

using OrderLan = OrderTest;

// A terminal replays its offline queue by name: the ids and times it made travel as named
// arguments, and a second replay of the same queue writes nothing more.
TEST_F(OrderLan, ATerminalsOfflineQueueReplaysByNameAndOnlyOnce) {
    const std::string t1 = table(hall("Zal"), "Masa 1");
    const std::string plov = dish("Plov", 8.5);
    const Record kamran = staff("Kamran", "manager");
    const Caller terminal{"kassir", false};
    add_user(terminal.username, "Kassir");  // the terminal's logged-in user works the front office
    auto call = [&](const char* name, const Record& args, const Record& kwargs) {
        return call_operation(*store, terminal, name, args, kwargs);
    };
    for (int replay = 0; replay < 2; ++replay) {
        EXPECT_EQ(call("rs_open_order", Record::array({t1, kamran, 2}),
                       {{"oid", "term00000001"},
                        {"at", "2025-03-01T11:00:00"},
                        {"number", 901},
                        {"service_pct", 5}}),
                  "term00000001");
        EXPECT_EQ(call("rs_add_item", Record::array({"term00000001", plov, kamran}),
                       {{"qty", 2},
                        {"item_uid", "term-line-01"},
                        {"at", "2025-03-01T11:01:00"},
                        {"price", 8.0},
                        {"name", "Plov"},
                        {"station", "kitchen"}}),
                  "term-line-01");
        EXPECT_EQ(
            call("rs_send", Record::array({"term00000001", kamran}),
                 {{"item_uids", Record::array({"term-line-01"})}, {"at", "2025-03-01T11:02:00"}})
                .size(),
            replay == 0 ? 1u : 0u);
        EXPECT_EQ(call("rs_void_item", Record::array({"term-line-01", 1, "səhv", kamran}),
                       {{"void_uid", "term-void-01"}, {"at", "2025-03-01T11:03:00"}}),
                  "term-void-01");
    }
    const Record order = call("rs_order", Record::array({"term00000001"}), nullptr);
    EXPECT_EQ(order["number"], 901);
    EXPECT_EQ(order["service_pct"], 5.0);
    ASSERT_EQ(order["items"].size(), 2u);
    EXPECT_EQ(order["items"][0]["qty"], 1.0);
    EXPECT_EQ(order["items"][0]["price"], 8.0);  // a manager's terminal keeps its own price
    EXPECT_EQ(order["items"][1]["void"], 1);
    EXPECT_EQ(order["subtotal"], 8.0);
    EXPECT_EQ(audit_details("Front office: ləğv").size(), 1u);
    // The money of a bill is computed by name too, as a terminal checks its copy.
    EXPECT_EQ(call("rs_totals", Record::array({10.0, 10, 10}), nullptr),
              Record::array({10.0, 1.0, 0.9, 9.9}));
    EXPECT_EQ(call("rs_can", Record::array({Record{{"role", "cashier"}}, "void"}), nullptr), false);
}

}  // namespace
