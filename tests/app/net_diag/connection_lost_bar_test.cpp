// The connection-lost bar of a LAN till: one bar per outage, the offline band quiet about the
// lost server meanwhile, a check on its own thread that a press cannot double, the failed
// check's line, and the bar gone with the screen renewed when the server answers again. The
// server is a real LAN server on the loopback, stopped and started again.
#include <gtest/gtest.h>

#include <regex>

#include "app/look/colors.h"
#include "app/screens/offline_band/offline_band.h"
#include "tests/app/fake_client.h"
#include "tests/app/net_diag/lan_till_window.h"

namespace varokan::testing {
namespace {

using app::ConnectionLostBar;

class ConnectionLostBarTest : public LanTillWindow {
  protected:
    // The widgets of the page area: new ones when the screen is built anew.
    std::string page_paths() {
        std::string out;
        for (const auto& c : window->content_parent()->children())
            if (c->mapped()) out += c->path() + " ";
        return out;
    }
};

TEST_F(ConnectionLostBarTest, OneAmberBarPerOutageUntilTheServerAnswersAgain) {
    LoopbackServer server;
    server.start();
    const int port = server.port();
    net::RemoteStore& client = connect(server, quick_beats());
    server.stop();
    ASSERT_TRUE(run_until([&] { return client.offline(); }, 8000));

    window->net_services()._net_lost("start");
    window->net_services()._net_lost("watch");
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(count<ConnectionLostBar>(), 1) << "a second report adds no second bar";
    EXPECT_TRUE(window->_net_down);
    EXPECT_TRUE(bar()->offline_variant());
    EXPECT_EQ(text_of(bar()->cget("fg_color")), app::COLOR_AMBER);
    EXPECT_EQ(bar_text(), window->_offline_text());
    EXPECT_EQ(window->_net_lbl, static_cast<ui::Widget*>(bar()->label));
    // The band at the foot says nothing of the lost server while the bar does.
    auto* band = child<app::OfflineBand>();
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->shown());

    // The first check comes by itself 3 s later and finds nobody.
    EXPECT_FALSE(bar()->trying());
    ASSERT_TRUE(run_until([&] { return bar()->trying(); }, 4500));
    bar()->try_now();  // a press while the check runs changes nothing
    ASSERT_TRUE(run_until([&] { return !bar()->trying(); }, 8000));
    EXPECT_TRUE(window->_net_down);

    server.restart(port);
    bar()->button->invoke();  // "İndi yoxla"
    ASSERT_TRUE(run_until([&] { return bar() == nullptr; }, 8000));
    EXPECT_FALSE(window->_net_down);
    EXPECT_EQ(window->_net_lbl, nullptr);
    EXPECT_FALSE(client.offline());
    EXPECT_FALSE(band->shown());
}

TEST_F(ConnectionLostBarTest, AStoreWithoutOfflineBoxGetsTheRedBarAndTheTimeOfEachFailedCheck) {
    auto fake = std::make_unique<FakeClient>(net::RemoteTarget{"market", "192.0.2.1", 8765, "", 5, false}, true);
    FakeClient& client = *fake;
    window->replace_store(std::move(fake));
    window->net_services()._net_lost("ServerUnavailable");
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->offline_variant());
    EXPECT_EQ(text_of(bar()->cget("fg_color")), app::COLOR_RED);
    EXPECT_EQ(bar_text(), "⚠  Mağaza ilə əlaqə yoxdur — yenidən qoşulur...");

    bar()->try_now();
    ASSERT_TRUE(run_until([&] { return !bar()->trying(); }, 3000));
    EXPECT_TRUE(std::regex_match(bar_text(), std::regex("⚠  Mağaza ilə əlaqə yoxdur — "
                                                        "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]-da yenidən yoxlanıldı")))
        << bar_text();

    // Back while the login panel stands: the bar goes and nothing else changes.
    client.is_offline = false;
    app::Screen* before = window->current_screen();
    bar()->try_now();
    ASSERT_TRUE(run_until([&] { return bar() == nullptr; }, 3000));
    EXPECT_FALSE(window->_net_down);
    EXPECT_EQ(window->current_screen(), before);
    window->replace_store(nullptr);
}

TEST_F(ConnectionLostBarTest, BackOnAnotherScreenRebuildsItFromTheServersData) {
    auto fake = std::make_unique<FakeClient>(net::RemoteTarget{"market", "192.0.2.1", 8765, "", 5, false}, true);
    FakeClient& client = *fake;
    window->replace_store(std::move(fake));
    window->set_signed_in_user(Record{{"username", "admin"}, {"role", "Admin"}, {"full_name", "Aysel"}});
    window->_build_layout();
    window->_navigate("products");
    const std::string before = page_paths();
    ASSERT_FALSE(before.empty());
    window->net_services()._net_lost("watch");
    client.is_offline = false;
    bar()->try_now();
    ASSERT_TRUE(run_until([&] { return bar() == nullptr; }, 3000));
    EXPECT_EQ(window->current_view, "products");
    EXPECT_NE(page_paths(), before) << "the screen is built anew";
    window->replace_store(nullptr);
}

TEST_F(ConnectionLostBarTest, AComputerOnItsOwnDatabaseShowsNoBar) {
    open_own_store();
    window->net_services()._net_lost("watch");
    EXPECT_EQ(bar(), nullptr);
    EXPECT_FALSE(window->_net_down);
}

}  // namespace
}  // namespace varokan::testing
