// The safe's money as LAN tills reach it with real HTTPS requests: a cashier's session pays
// no expense or supplier from the safe and moves no cash in or out of it, whatever the
// screen it calls from, while an administrator's session does; the rows name the session's
// user.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

class SafeLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            store->safe_add("in", 500, "", "", "");
            supplier = text_of(store->add_supplier("Alfa MMC")[0]);
            return Record();
        });
        start_server(default_options());
    }
    static bool refused(const Record& reply) { return member(reply, "error") == "PermissionError"; }
    double balance() { return number_of(on_window([&] { return store->safe_balance(); })); }
    std::string supplier;
};

TEST_F(SafeLan, ACashiersSessionTakesNoMoneyFromTheSafe) {
    const std::string cashier = login("kassa1", "pass11");
    ASSERT_FALSE(cashier.empty());
    struct Case {
        const char* name;
        Record args, kwargs;
    };
    const Case cases[] = {
        {"add_expense", Record::array({"İcarə", 100}), {{"from_safe", true}}},
        {"add_supplier_payment", Record::array({supplier, 100}), {{"from_safe", true}}},
        {"safe_add", Record::array({"out", 100, "Sahibkar"}), Record::object()},
        {"safe_add", Record::array({"in", 100, ""}), Record::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Record reply = call(cashier, c.name, c.args, Record{{"kwargs", c.kwargs}});
        EXPECT_TRUE(refused(reply)) << reply.dump();
    }
    EXPECT_EQ(balance(), 500.0);
    EXPECT_EQ(rows("expenses"), 0);
    EXPECT_EQ(rows("supplier_payments"), 0);

    // An administrator's session pays from the safe; the safe's book names that session's
    // user, not the names sent.
    const std::string admin = login("admin1", "123");
    const Record paid = call(admin, "add_expense", Record::array({"İcarə", 100, "Nəğd", "", "Kassir", "kassa1"}),
                             Record{{"kwargs", {{"from_safe", true}}}});
    EXPECT_FALSE(paid.contains("error")) << paid.dump();
    EXPECT_EQ(balance(), 400.0);
    EXPECT_EQ(rows("safe_moves WHERE kind = 'expense' AND username = 'admin1'"), 1);
}

}  // namespace
}  // namespace varokan::testing
