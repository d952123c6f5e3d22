// The notice of an older server: versions compared number by number, shown once per run by
// a LAN till whose server names a lower version, never by a computer on its own database.
#include "app/lifecycle/older_server_notice.h"

#include <gtest/gtest.h>

#include "store/editions.h"
#include "tests/app/net_diag/lan_till_window.h"

namespace varokan::testing {
namespace {

TEST(OlderServerText, OnlyALowerServerVersionIsTold) {
    struct Case {
        const char* server;
        const char* own;
        bool told;
    };
    const Case cases[] = {{"3.9", "3.95", true},   {"3.100", "3.95", false}, {"3.95", "3.95.1", true},
                          {"3.95.1", "3.95", false}, {"4.0", "3.95", false},  {"3.95b", "3.95", true},
                          {"", "3.95", false}};
    for (const Case& c : cases) EXPECT_EQ(app::older_server_text(c.server, c.own).has_value(), c.told) << c.server;
    EXPECT_EQ(*app::older_server_text("3.9", "3.95"),
              "Server kompüterindəki Varokan köhnə versiyadadır (v3.9), bu kompüter isə v3.95.\n\n"
              "Bəzi bölmələr xəta verə bilər — server kompüterindəki proqramı da yeniləyin.");
}

class OlderServerNotice : public LanTillWindow {};

TEST_F(OlderServerNotice, ATillOfAnOlderServerIsToldOncePerRun) {
    LoopbackServer server;
    server.version = "0.1";
    server.start();
    connect(server);
    window->net_services()._server_older_notice();
    window->net_services()._server_older_notice();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "warning|Server köhnədir|" +
                                        *app::older_server_text("0.1", app_version("market")));
}

TEST_F(OlderServerNotice, ASameVersionServerAndAnOwnDatabaseAreNotTold) {
    LoopbackServer server;
    server.start();
    connect(server);
    window->net_services()._server_older_notice();
    open_own_store();
    window->net_services()._server_older_notice();
    EXPECT_TRUE(dialogs->messages.empty());
}

}  // namespace
}  // namespace varokan::testing
