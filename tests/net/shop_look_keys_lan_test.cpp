// The shop's look and form settings over the LAN: a till's cashier reads them but may not
// write them (the colour design, the product form's switches, the logo...), while the
// administrator's settings pages on a till write them for the whole shop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/network_pairings.h"
#include "net/remote_store.h"
#include "store/errors.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

class ShopLookKeysLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        start_server(default_options());
        on_window([&] {
            store->set_meta("ui_design", "classic");
            return Record();
        });
    }
    std::unique_ptr<net::RemoteStore> till(const std::string& user, const std::string& password) {
        auto client = std::make_unique<net::RemoteStore>(
            net::RemoteTarget{"market", "127.0.0.1", server->port(), JOIN_CODE, 5, false}, book,
            net::LinkTimes{1, 2, 0.6});
        client->authenticate(user, password);
        return client;
    }
    Record stored(const std::string& key) {
        return on_window([&] { return store->get_meta(key, "yox"); });
    }
    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
};

TEST_F(ShopLookKeysLan, ACashiersTillReadsTheLookButCannotChangeItForTheShop) {
    auto cashier = till("kassa1", "pass11");
    EXPECT_EQ(cashier->get_meta("ui_design"), "classic");
    for (const char* key : {"ui_design", "cart_theme", "pf_box", "dash_auto", "hide_sup_btn",
                            "show_markup", "shop_logo"}) {
        SCOPED_TRACE(key);
        const Record before = stored(key);
        EXPECT_THROW(cashier->set_meta(key, "ocean"), PermissionError);
        EXPECT_EQ(stored(key), before);
    }
    // This computer's own look is its own.
    cashier->set_meta("ui_theme", "dark");
    EXPECT_EQ(cashier->get_meta("ui_theme"), "dark");

    auto admin = till("admin1", "123");
    admin->set_meta("ui_design", "ocean");
    EXPECT_EQ(stored("ui_design"), "ocean");
    admin->set_meta("pf_box", "1");
    EXPECT_EQ(stored("pf_box"), "1");
}

}  // namespace
}  // namespace varokan::testing
