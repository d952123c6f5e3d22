// The clothing store behind the LAN server on 127.0.0.1: its own operations reach a paired
// computer as the session's user may call them, and the server-only ones and the server's
// paths never.
#include "clothing/store/geyim_store.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

// The complete error reply. It is compared as a whole, so an additional field in the server's
// answer would fail the test too.
Record gy_error(const char* kind, const std::string& msg) { return Record{{"error", kind}, {"msg", msg}}; }

class ClothingLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            clothing::register_geyim_store();
            // The base fixture's store is let go before the clothing one is opened, and its kind
            // has to be registered before open("geyim") can find it. The server starts only after
            // this exchange, and pairing needs a running server.
            store.reset();
            open("geyim");
            store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            return Record();
        });
        start_server(default_options());
        device = pair();
    }
};

TEST_F(ClothingLan, EachOperationIsCheckedForTheSessionsUser) {
    const std::string admin = login("admin1", "123");
    const std::string cashier = login("kassa1", "pass11");
    const Record model = {{"name", "Köynək"}, {"grid", "geyim"}, {"price", 30}, {"sizes", "M, L"}};
    const Record created = call(admin, "gy_create_model", Record::array({model}));
    ASSERT_TRUE(member(created, "error").is_null()) << created.dump();
    // Two different refusals: denied is for an operation that exists over the LAN but not for this
    // user, refused is for one that even the administrator cannot call from there and names the
    // operation.
    const Record denied = gy_error("PermissionError", "İcazə yoxdur");
    const auto refused = [](const std::string& name) {
        return gy_error("PermissionError", "Bu əməliyyat şəbəkədən icra olunmur: " + name);
    };
    const Record promo = {{"name", "Yay"}, {"pct", 10}, {"start_day", "1.6.2026"}, {"end_day", "1.7.2026"}};
    // Null: allowed; else the error the call must give.
    const auto expect = [&](const std::string& who, const char* name, const Record& args, const Record& error) {
        const Record reply = call(who, name, args);
        if (error.is_null())
            EXPECT_TRUE(member(reply, "error").is_null()) << name << ": " << reply.dump();
        else
            EXPECT_EQ(reply, error) << name;
    };
    expect(cashier, "gy_models", Record::array(), nullptr);
    expect(cashier, "gy_variant_map", Record::array(), nullptr);
    expect(cashier, "gy_save_promo", Record::array({promo}), denied);
    expect(admin, "gy_save_promo", Record::array({promo}), nullptr);
    // Two plain values in braces become a JSON array, so these are the two arguments of the call.
    expect(cashier, "gy_save_grid", {"kisi", true}, denied);
    expect(cashier, "gy_create_model", Record::array({model}), denied);
    for (const char* server_only : {"gy_xlsx_template", "wipe", "_gy_guess_grid"})
        expect(admin, server_only, Record::array({"products"}), refused(server_only));
    // An administrator may not name a file on the server's disk either. Only the kind of the error
    // is checked here, not its text.
    const Record path = call(admin, "gy_import_xlsx", Record::array({"/etc/passwd"}));
    EXPECT_EQ(path["error"], "PermissionError") << path.dump();
    // A refusal of the store travels back with its own text.
    const Record twice = call(admin, "gy_create_model", Record::array({model}));
    EXPECT_EQ(twice, gy_error("ValueError", "\"Köynək\" adlı model artıq var"));
    // The row counts show that the refused calls wrote nothing: one model from the first creation
    // and one promotion from the administrator, none from the cashier or the repeated name.
    EXPECT_EQ(rows("gy_models"), 1);
    EXPECT_EQ(rows("gy_promos"), 1);
}

}  // namespace
}  // namespace varokan::testing
