// The lost server as the retail program's own tills show it, each a process of its own on
// the tests' virtual screen: the shop's server program stopped puts the amber bar with
// "İndi yoxla" on both tills, the one notice of it (the foot band stays quiet), and started
// again the bar goes by itself. A server that names an older program gets the older-server
// notice on the till after its login, once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "net/lan_link.h"
#include "platform/screen_capture.h"
#include "tests/app/shop_servers.h"
#include "tests/ui/screenshot_folder.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* CASHIERS[2][2] = {{"kassa1", "pass11"}, {"kassa2", "pass22"}};

void add_cashiers(DataStore& s) {
    s.set_meta("business_name", "Bərəkət Market");
    s.add_user("mudir", "mudir77", "Admin", "Rəşad Müdir");
    for (const auto& c : CASHIERS) s.add_user(c[0], c[1], "Kassir", c[0]);
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class LostServerPrograms : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module(true);
        set_data_dir(own.path().string());
        port = free_port_with_next();
        shop_disc = net::disc_port(free_port_with_next());
    }
    std::unique_ptr<TillProgram> till_of(int i) {
        auto t = std::make_unique<TillProgram>(Record{{"role", "client"},
                                                      {"host", "127.0.0.1"},
                                                      {"port", port},
                                                      {"token", LOOPBACK_JOIN_CODE},
                                                      {"discovery_port", shop_disc},
                                                      {"terminal", "Kassa " + std::to_string(i + 1)}});
        EXPECT_TRUE(t->start());
        return t;
    }
    void log_in(TillProgram& t, int i) {
        ASSERT_TRUE(t.wait_for_interpreter(30s)) << t.output();
        ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("Daxil ol"); }, 30s)) << t.texts();
        t.post(std::string("probe_login ") + CASHIERS[i][0] + " " + CASHIERS[i][1]);
        ASSERT_TRUE(TillProgram::wait_until([&] { return t.shows("Növbə bağlıdır"); }, 30s)) << t.texts();
    }
    TempDir own;
    int port = 0, shop_disc = 0;
};

TEST_F(LostServerPrograms, TheServerStoppedPutsOneBarOnEachTillThatGoesWhenItIsBack) {
    ServerProgram server;
    server.on_store([](DataStore& s) {
        add_cashiers(s);
        return Record();
    });
    ASSERT_TRUE(server.start(port, shop_disc));
    std::unique_ptr<TillProgram> till[2] = {till_of(0), till_of(1)};
    for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(log_in(*till[i], i));

    server.stop();
    for (auto& t : till) {
        ASSERT_TRUE(TillProgram::wait_until([&] { return t->shows("İndi yoxla"); }, 40s)) << t->texts();
        const std::string texts = t->texts();
        EXPECT_EQ(occurrences(texts, "OFLAYN"), 1u) << "one notice of the lost server\n" << texts;
        EXPECT_EQ(occurrences(texts, "İndi yoxla"), 1u);
    }
    till[0]->shoot("lost_server_bar_till_1");
    till[1]->shoot("lost_server_bar_till_2");

    ASSERT_TRUE(server.start(port, shop_disc));
    for (auto& t : till)
        EXPECT_TRUE(TillProgram::wait_until([&] { return !t->shows("İndi yoxla"); }, 40s)) << t->texts();
    for (auto& t : till) EXPECT_FALSE(t->shows("OFLAYN")) << t->texts();
    till[0]->shoot("lost_server_back_till_1");
}

TEST_F(LostServerPrograms, AnOlderServerIsToldOnTheTillAfterItsLoginOnce) {
    LoopbackServer server;
    server.version = "1.0";
    server.on_store([](DataStore& s) {
        add_cashiers(s);
        return Record();
    });
    server.start(port, net::disc_port(port), shop_disc);
    std::unique_ptr<TillProgram> t = till_of(0);
    ASSERT_NO_FATAL_FAILURE(log_in(*t, 0));
    ASSERT_TRUE(TillProgram::wait_until([&] { return t->shows("köhnə versiyadadır (v1.0)"); }, 20s)) << t->texts();
    // The picture as it stands: raising the main window would hide the box under it.
    t->try_send("update");
    platform::capture_png(0, (screenshot_folder() / "older_server_notice.png").string());
    EXPECT_EQ(t->send("probe_dismiss_boxes"), "1");
}

}  // namespace
}  // namespace varokan::testing
