// The clothing store behind the LAN server on 127.0.0.1: its own operations reach a paired
// computer as the session's user may call them, and the server-only ones and the server's
// paths never.
#include "clothing/store/geyim_store.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

Record gy_error(const char* kind, const std::string& msg) { return Record{{"error", kind}, {"msg", msg}}; }

class ClothingLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            clothing::register_geyim_store();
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
    const Record denied = gy_error("PermissionError", "İcazə yoxdur");
    const auto refused = [](const std::string& name) {
        return gy_error("PermissionError", "Bu əməliyyat şəbəkədən icra olunmur: " + name);
    };
    const Record promo = {{"name", "Yay"}, {"pct", 10}, {"start_day", "1.6.2026"}, {"end_day", "1.7.2026"}};
    const struct {
        const char* name;
        Record args;
        const std::string& who;
        Record error;  // null: allowed
    } cases[] = {
        {"gy_models", Record::array(), cashier, nullptr},
        {"gy_variant_map", Record::array(), cashier, nullptr},
        {"gy_save_promo", {promo}, cashier, denied},
        {"gy_save_promo", {promo}, admin, nullptr},
        {"gy_save_grid", {"kisi", true}, cashier, denied},
        {"gy_create_model", {model}, cashier, denied},
        {"gy_xlsx_template", {"/tmp/x.xlsx"}, admin, refused("gy_xlsx_template")},
        {"wipe", {"products"}, admin, refused("wipe")},
        {"_gy_guess_grid", {Record::array({"M"})}, admin, refused("_gy_guess_grid")},
    };
    for (const auto& c : cases) {
        const Record reply = call(c.who, c.name, c.args);
        if (c.error.is_null())
            EXPECT_TRUE(member(reply, "error").is_null()) << c.name << ": " << reply.dump();
        else
            EXPECT_EQ(reply, c.error) << c.name;
    }
    const Record path = call(admin, "gy_import_xlsx", Record::array({"/etc/passwd"}));
    EXPECT_EQ(path["error"], "PermissionError") << path.dump();
    // A refusal of the store travels back with its own text.
    const Record twice = call(admin, "gy_create_model", Record::array({model}));
    EXPECT_EQ(twice, gy_error("ValueError", "\"Köynək\" adlı model artıq var"));
    EXPECT_EQ(rows("gy_models"), 1);
    EXPECT_EQ(rows("gy_promos"), 1);
}

}  // namespace
}  // namespace varokan::testing
