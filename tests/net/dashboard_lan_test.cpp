// The dashboard, race, reminder, ledger and supplier movement reads called over the LAN by
// each kind of user: each runs for the users whose screens call it and is refused to the
// others; the dashboard's cache is no operation at all.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

// The whole reply of a refused call, so that the comparison covers both the kind and the text.
Record lan_refusal(const std::string& msg) { return Record{{"error", "PermissionError"}, {"msg", msg}}; }

class DashboardOverLan : public LanServerTest {
  protected:
    // Adds the operator and one product to what the base fixture prepares, before the server
    // starts. The product's id is kept because product_ledger takes it as an argument.
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            store->add_user("oper1", "pass22", "Operator", "Nigar Operator");
            pid = store->add_product(product("Çay", 2.0));
            return Record();
        });
        start_server(default_options());
    }
    std::string pid;
};

TEST_F(DashboardOverLan, EachReadForTheUsersOfItsScreens) {
    const std::string admin = login("admin1", "123");
    const std::string oper = login("oper1", "pass22");
    const std::string cashier = login("kassa1", "pass11");
    // An empty session: a caller who has not logged in. Even the race, which cashiers and
    // operators may read, is refused to it.
    const std::string nobody;
    const Record denied = lan_refusal("İcazə yoxdur");
    // Two plain strings in braces make a JSON array and not a name with a value, so this is the
    // list of two arguments, the start and the end of the period.
    const Record month{"2024-05-01T00:00:00", "2024-06-01T00:00:00"};
    const struct {
        const char* name;
        Record args;
        // A reference, not a copy: the loop below finds the role by comparing addresses, which
        // would match nothing if each case held its own string.
        const std::string& who;
        Record error;  // null: allowed
    } cases[] = {
        {"dashboard_signature", Record::array(), admin, nullptr},
        {"dashboard_signature", Record::array(), oper, denied},
        {"dashboard_signature", Record::array(), cashier, denied},
        {"dashboard_view_sig", Record::array(), admin, nullptr},
        {"dashboard_view_sig", Record::array(), cashier, denied},
        {"dashboard_data", Record::array(), admin, nullptr},
        {"dashboard_data", Record::array(), oper, denied},
        {"dashboard_data", Record::array(), cashier, denied},
        {"dash_top", {"7", 10}, admin, nullptr},
        {"dash_top", {"day"}, cashier, denied},
        {"dash_categories", {"30", 5}, admin, nullptr},
        {"dash_categories", Record::array(), oper, denied},
        {"dash_chart", {"30"}, admin, nullptr},
        {"dash_chart", {"day"}, cashier, denied},
        {"dashboard_extra", {10}, admin, nullptr},
        {"dashboard_extra", Record::array(), oper, denied},
        {"dashboard_extra", Record::array(), cashier, denied},
        // the race screens stand beside the till
        {"cashier_race", {"week"}, cashier, nullptr},
        {"cashier_race", {"day"}, oper, nullptr},
        {"seller_race", {"month"}, cashier, nullptr},
        {"cashier_race", {"day"}, nobody, denied},
        // the start screen shows the reminders to an administrator only
        {"home_reminders", Record::array(), admin, nullptr},
        {"home_reminders", Record::array(), oper, denied},
        {"home_reminders", Record::array(), cashier, denied},
        {"supplier_movement", month, oper, nullptr},
        {"supplier_movement", month, cashier, denied},
        {"product_ledger", {pid}, oper, nullptr},
        {"product_ledger", {pid}, cashier, denied},
        {"_dash_cached", {"data"}, admin, lan_refusal("Bu əməliyyat şəbəkədən icra olunmur: _dash_cached")},
        {"_dashboard_data", Record::array(), admin, lan_refusal("Bu əməliyyat şəbəkədən icra olunmur: _dashboard_data")},
        {"_dash_categories", {"30", 5}, admin, lan_refusal("Bu əməliyyat şəbəkədən icra olunmur: _dash_categories")},
    };
    // The table holds allowed and refused calls together. The names with a leading underscore are
    // called as the administrator, so their refusal cannot come from missing rights; its text
    // names the operation instead of saying that permission is lacking.
    for (const auto& c : cases) {
        const Record r = call(c.who, c.name, c.args);
        // Serves only the failure messages, since a session's own text would not tell the reader
        // which user it was.
        const std::string who = &c.who == &admin ? "admin" : &c.who == &oper ? "operator" : &c.who == &cashier ? "cashier" : "nobody";
        // For an allowed call only the absence of an error is checked. What the read returns is
        // not compared here, so a wrong figure would not fail this test.
        if (c.error.is_null())
            EXPECT_FALSE(r.contains("error")) << c.name << " as " << who << ": " << r.dump();
        else
            EXPECT_EQ(r, c.error) << c.name << " as " << who;
    }
}

}  // namespace
}  // namespace varokan::testing
