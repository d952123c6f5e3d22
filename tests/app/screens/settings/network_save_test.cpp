// What the network page's save does with the network file, decided from the file and the
// page's choices alone: the port's form, the no-change case, the test and the question for a
// computer that becomes a client, and the refusal of a till that would strand offline sales.
#include "app/screens/settings/network/network_save.h"

#include <gtest/gtest.h>

#include <vector>

namespace varokan::app {
namespace {

NetworkChoice client(const std::string& host, const std::string& port, const std::string& code = "482913",
                     bool multi = false) {
    return NetworkChoice{"client", "", host, port, code, multi};
}

TEST(NetworkSavePlan, APortIsDigitsOfAPortElseNothingIsDone) {
    struct Case {
        const char* port;
        const char* refusal;
        int kept;
    };
    const std::vector<Case> cases = {{" 8800 ", "", 8800}, {"", "", 8765},          {"88a0", "Port rəqəm olmalıdır", 0},
                                     {"-1", "Port rəqəm olmalıdır", 0}, {"70000", "Port rəqəm olmalıdır", 0},
                                     {"0", "Port rəqəm olmalıdır", 0}};
    for (const Case& c : cases) {
        const NetworkSavePlan plan = plan_network_save(Record::object(), client("10.0.0.5", c.port), 0);
        EXPECT_EQ(plan.refusal, c.refusal) << c.port;
        if (c.kept) {
            EXPECT_EQ(plan.next["port"], c.kept) << c.port;
            EXPECT_EQ(plan.port, c.kept) << c.port;
        }
    }
}

TEST(NetworkSavePlan, NothingChangedMeansNoTestNoQuestionNoWrite) {
    const Record file = {{"role", "client"}, {"terminal", "Kassa 2"}, {"host", "10.0.0.5"},
                         {"port", 8765},     {"token", "482913"},     {"multi", false}};
    NetworkChoice same = client(" 10.0.0.5 ", "8765");
    same.terminal = "Kassa 2";
    const NetworkSavePlan plan = plan_network_save(file, same, 3);
    EXPECT_FALSE(plan.changed);
    EXPECT_TRUE(plan.refusal.empty());
    // A file without "multi" changed: the switch's off value is added, and tested first.
    Record no_multi = file;
    no_multi.erase("multi");
    EXPECT_TRUE(plan_network_save(no_multi, same, 0).check);
}

TEST(NetworkSavePlan, BecomingAClientIsTestedThenAskedAnotherServerOnlyTested) {
    const NetworkSavePlan from_server = plan_network_save(Record{{"role", "server"}}, client("10.0.0.5", ""), 0);
    EXPECT_TRUE(from_server.check);
    EXPECT_TRUE(from_server.ask_client);
    EXPECT_EQ(from_server.host, "10.0.0.5");
    const NetworkSavePlan moved =
        plan_network_save(Record{{"role", "client"}, {"host", "10.0.0.4"}}, client("10.0.0.5", ""), 0);
    EXPECT_TRUE(moved.check);
    EXPECT_FALSE(moved.ask_client);
    const NetworkSavePlan to_server = plan_network_save(Record{{"role", "standalone"}}, {"server", "Admin"}, 0);
    EXPECT_FALSE(to_server.check);
    EXPECT_EQ(to_server.next.dump(), R"({"role":"server","terminal":"Admin"})");
}

TEST(NetworkSavePlan, AClientLeavingItsRoleKeepsItsServerButNotWithSalesWaiting) {
    const Record file = {{"role", "client"}, {"host", "10.0.0.5"}, {"port", 8765}, {"token", "1"},
                         {"multi", true},    {"terminal", "Kassa 1"}, {"branch_peers", Record::array()}};
    const NetworkSavePlan waiting = plan_network_save(file, {"standalone", "Kassa 1"}, 2);
    EXPECT_EQ(waiting.refusal, unsent_sales_text(2));
    EXPECT_NE(waiting.refusal.find(" 2 oflayn satış"), std::string::npos);
    const NetworkSavePlan sent = plan_network_save(file, {"standalone", ""}, 0);
    EXPECT_TRUE(sent.refusal.empty());
    EXPECT_EQ(sent.next.dump(),
              R"({"role":"standalone","host":"10.0.0.5","port":8765,"token":"1","multi":true,"branch_peers":[]})");
    // Only the till name changed: the role stays, the sales can wait.
    EXPECT_TRUE(plan_network_save(file, {"client", "Kassa 2", "10.0.0.5", "8765", "1", true}, 2).refusal.empty());
}

}  // namespace
}  // namespace varokan::app
