// The dashboard of a server computer with live refresh on: a sale that a till records
// through the real LAN server on 127.0.0.1 rebuilds the page at the next live check, within
// five seconds, with no help from the test.
#include <gtest/gtest.h>

#include <chrono>

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "app/shell/page_cache.h"
#include "net/lan_server.h"
#include "net/network_config.h"
#include "net/network_pairings.h"
#include "net/remote_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/lan_client_calls.h"
#include "tests/app/lan_server_window.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

class DashboardLan : public testing::LanServerWindow {
  protected:
    ui::Widget* page() { return window->pages()._cached_page("dashboard"); }
};

TEST_F(DashboardLan, ASaleOfAClientTillRebuildsThePageWithinFiveSeconds) {
    const int port = testing::free_tcp_port();
    open_as_server(port);
    ASSERT_TRUE(run_until([&] { return lan->server() != nullptr; }));
    StoreInterface& own = *window->shop_store();
    own.set_meta("dash_auto", "1");
    const std::string tea = own.add_product(testing::product("Çay", 2.0));
    const std::string code = join_code();
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
    window->_build_layout();
    window->_navigate("dashboard");
    loop::settle();
    ui::Widget* first = page();
    ASSERT_NE(first, nullptr);

    // The till: paired with the join code, signed in, one sale of tea.
    auto sold = testing::off_window([port, code, tea] {
        auto till = net::open_remote_store(net::RemoteTarget{"market", "127.0.0.1", port, code, 10, false},
                                           std::make_shared<net::MemoryPairingBook>());
        till->authenticate("admin1", "123");
        const Record line = {{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
        return text_of(member(till->add_sale(Record::array({line}), 2.0, "Nəğd", "Aysel Quliyeva", "admin1"), "id"));
    });
    ASSERT_TRUE(run_until([&] { return sold.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    EXPECT_FALSE(sold.get().empty());
    const auto recorded = std::chrono::steady_clock::now();

    ASSERT_TRUE(run_until([&] { return page() != first; }, 7000)) << "the page was not rebuilt";
    EXPECT_LE(std::chrono::steady_clock::now() - recorded, std::chrono::milliseconds(5500));
    EXPECT_NE(page(), nullptr);
}

}  // namespace
}  // namespace varokan::app
