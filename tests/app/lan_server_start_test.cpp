// The window of a server computer starts the LAN server on its own store: a real HTTPS
// client pairs with it and calls the store, whose work runs on the window thread; a port
// another program holds is told to the user and the program goes on without a server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "net/lan_server.h"
#include "net/lan_tls.h"
#include "net/net_log.h"
#include "net/network_config.h"
#include "store/data_store.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/lan_client_calls.h"
#include "tests/app/lan_server_window.h"
#include "tests/app/message_box_watch.h"
#include "tests/app/window_fixture.h"

namespace varokan::app {
namespace {

// Gives the whole log as one string. A log file that cannot be opened gives an empty string, so a
// search in it fails the test instead of stopping it.
std::string lan_net_log_text() {
    std::ifstream in(net::net_log_path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using LanServerStart = testing::LanServerWindow;

TEST_F(LanServerStart, ServerRoleServesTheWindowsStoreToAPairedClient) {
    testing::FakeDialogs& dialogs = testing::install_fake_dialogs(*window);
    const int port = testing::free_tcp_port();
    open_as_server(port);
    EXPECT_EQ(lan->server(), nullptr);  // not before the store has settled in the window
    ASSERT_TRUE(run_until([&] { return lan->server() != nullptr; }));
    EXPECT_TRUE(window->net_services()._is_server());
    EXPECT_FALSE(window->net_services()._recent_clients());
    EXPECT_EQ(lan->server()->port(), port);
    EXPECT_TRUE(lan->server()->discovery_running());

    // The shop got its join code: six digits, kept in the store.
    const std::string code = join_code();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    // Written straight to the window's store and read back over HTTPS below: the login and the
    // business name can only match if the server works on this same store.
    window->shop_store()->add_user("kassir1", "parol123", "Kassir", "Nigar Məmmədova");
    window->shop_store()->set_meta("business_name", "Bərəkət Market");

    const std::string cert =
        (std::filesystem::path(data_dir()) / "lan_server" / "lan_tls" / "server.crt").string();
    // The thread gets copies of the port and the code and does not touch the window. It only
    // collects the replies; the checks run on the test's thread once all four are in.
    auto calls = testing::off_window([port, code] {
        std::vector<testing::LanReply> out;
        out.push_back(testing::lan_post(port, Record{{"kind", "pair"}, {"code", "000000"}}));
        // No pin is passed yet, because the fingerprint is only learned from this answer. The
        // wrong code sent just before must not keep the right one from pairing.
        const auto paired =
            testing::lan_post(port, Record{{"kind", "pair"}, {"code", code}, {"machine", "kassa-2"}});
        out.push_back(paired);
        const std::string device = text_of(member(member(paired.body, "result"), "token"));
        const std::string pin = text_of(member(member(paired.body, "result"), "fingerprint"));
        // From here the calls carry the device token from pairing instead of the join code, and
        // the connection is pinned to the fingerprint received with it.
        const auto login = testing::lan_post(
            port, Record{{"kind", "login"}, {"token", device}, {"username", "kassir1"},
                         {"password", "parol123"}}, pin);
        out.push_back(login);
        // A store call needs both the device token and the session, which the login reply carries
        // beside its result and not inside it. The default in args is empty, so the expected name
        // has to come from the store.
        out.push_back(testing::lan_post(
            port, Record{{"token", device}, {"session", member(login.body, "session")},
                         {"name", "get_meta"}, {"args", {"business_name", ""}}}, pin));
        return out;
    });
    // The window's events must be pumped while the calls run, since the store work is done on this
    // thread. A plain get() here would block the thread the server is waiting for.
    const auto replies = answer_of(calls);
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0].status, 403);
    EXPECT_EQ(text_of(replies[0].body["msg"]), "Birləşmə kodu səhvdir");
    ASSERT_EQ(replies[1].status, 200) << replies[1].body.dump();
    // The fingerprint sent to the client must be that of the certificate file the server keeps in
    // the data directory.
    EXPECT_EQ(text_of(replies[1].body["result"]["fingerprint"]), net::certificate_fingerprint(cert));
    EXPECT_EQ(replies[2].status, 200);
    EXPECT_EQ(text_of(replies[2].body["result"]["username"]), "kassir1");
    EXPECT_EQ(replies[3].status, 200);
    EXPECT_EQ(text_of(replies[3].body["result"]), "Bərəkət Market") << replies[3].body.dump();
    EXPECT_TRUE(window->net_services()._recent_clients());

    EXPECT_NE(lan_net_log_text().find("Server açıldı: "), std::string::npos);
    EXPECT_NE(lan_net_log_text().find(" : " + std::to_string(port) + "\n"), std::string::npos);
    EXPECT_TRUE(dialogs.messages.empty());

    window->net_services()._stop_server();
    EXPECT_FALSE(window->net_services()._is_server());
    EXPECT_FALSE(testing::port_answers(port));
}

// A request wakes the window thread at once: it does not wait for the queue's next poll.
TEST_F(LanServerStart, ACallIsServedWithoutWaitingForThePoll) {
    const int port = serve_on_free_port();
    // The wait inside serve_on_free_port drops its result, so a server that did not start is
    // caught here, before the pointer is used.
    ASSERT_NE(lan->server(), nullptr);
    const std::string code = join_code();
    const std::string pin = lan->server()->fingerprint();
    auto timed = testing::off_window([port, code, pin] {
        const auto paired = testing::lan_post(port, Record{{"kind", "pair"}, {"code", code}});
        const std::string device = text_of(member(member(paired.body, "result"), "token"));
        // One client makes all the timed calls. lan_post would open a new connection each time and
        // add a TLS handshake to every measurement.
        httplib::SSLClient client("127.0.0.1", port);
        net::pin_server_certificate(client, pin);
        // Kept alive, and each request's headers and body leave at once, as a till's calls do.
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        const std::string body = Record{{"token", device}, {"kind", "attr"}, {"name", "mode"}}.dump();
        std::vector<double> ms;
        for (int i = 0; i < 21; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            auto res = client.Post("/rpc", body, "application/json");
            // A failed call drops all the timings, so the size check reports it and no median is
            // taken from a partial list.
            if (!res || res->status != 200) return std::vector<double>{};
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        return ms;
    });
    std::vector<double> ms = answer_of(timed);
    ASSERT_EQ(ms.size(), 21u);
    // Sorted, the median of 21 timings is ms[10]. Up to ten slow calls, such as the first with its
    // handshake, cannot push it over the limit by themselves.
    std::sort(ms.begin(), ms.end());
    // Waiting for the 15 ms poll alone would make the median about 7.5 ms.
    EXPECT_LT(ms[ms.size() / 2], 4.0);
}

TEST_F(LanServerStart, StopWhileARequestWaitsForTheWindowRunsItsWorkAndEnds) {
    const int port = serve_on_free_port();
    ASSERT_NE(lan->server(), nullptr);
    const std::string code = join_code();
    auto paired = testing::off_window(
        [port, code] { return testing::lan_post(port, Record{{"kind", "pair"}, {"code", code}}); });
    const auto pair = answer_of(paired);
    const std::string device = text_of(pair.body["result"]["token"]);
    // A request waits for the window thread, which is busy stopping the server meanwhile.
    auto waiting = testing::off_window([port, device] {
        return testing::lan_post(port, Record{{"token", device}, {"kind", "products"}});
    });
    // Sleeping does not pump the window's events, so the request has time to reach the server but
    // its work stays undone when the stop begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto t0 = std::chrono::steady_clock::now();
    window->net_services()._stop_server();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    // A plain get() without pumping: the stop itself must have run the waiting work. A request
    // left unanswered would come back with status 0 when the client's 10 second read timeout ends.
    const auto reply = waiting.get();
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    EXPECT_TRUE(reply.body.contains("result")) << reply.body.dump();
}

TEST_F(LanServerStart, ClosingTheWindowEndsTheServer) {
    testing::FakeDialogs& dialogs = testing::install_fake_dialogs(*window);
    const int port = serve_on_free_port();
    ASSERT_NE(lan->server(), nullptr);
    // Shows that the port was open before closing, so that the last check proves a change.
    ASSERT_TRUE(testing::port_answers(port));
    dialogs.answer = true;
    window->closing()._on_close();
    ASSERT_TRUE(window->closing().closed());
    EXPECT_NE(dialogs.questions.at(0).find("Bu kompüter mağazanın serveridir"), std::string::npos);
    EXPECT_EQ(lan->server(), nullptr);
    EXPECT_FALSE(testing::port_answers(port));
}

TEST_F(LanServerStart, BusyPortWarnsInAzerbaijaniAndTheProgramGoesOnWithoutServer) {
    // Held until the test ends, so the port is still taken whenever the server tries to open it.
    testing::HeldPort taken;
    auto watch = testing::MessageBoxWatch::start({"lan_server_port_busy"}, {"ok"});
    open_as_server(taken.port);
    ASSERT_TRUE(run_until([&] { return watch->boxes() == 1; }, 8000));
    watch->stop();
    const Texts& warnings = watch->seen();
    ASSERT_EQ(warnings.size(), 1u);
    // rfind from position 0 matches only at the start of the text. Whatever reason follows the
    // line break is left unchecked.
    EXPECT_EQ(warnings[0].rfind("Şəbəkə|Server xidməti açılmadı (port " +
                                    std::to_string(taken.port) + " məşğuldur?):\n",
                                0),
              0u)
        << warnings[0];
    EXPECT_EQ(lan->server(), nullptr);
    EXPECT_FALSE(window->net_services()._is_server());
    EXPECT_NE(dynamic_cast<DataStore*>(window->shop_store()), nullptr);  // the store stays open
    window->net_services()._stop_server();  // nothing to stop
}

TEST_F(LanServerStart, OtherRolesStartNoServer) {
    for (const char* role : {"standalone", "kassa", ""}) {
        SCOPED_TRACE(role);
        net::save_config(Record{{"role", role}});
        window->replace_store(window->_open_store("market"));
        // The condition is never true, so this pumps events for the full time. A server starts
        // only some time after the store opens, and an immediate check would pass even if one were
        // on its way.
        run_until([] { return false; }, 900);
        EXPECT_EQ(lan->server(), nullptr);
    }
}

TEST(JoinCode, AnEmptyCodeIsMadeOnceAndAKeptOneStays) {
    testing::TempDir dir;
    testing::init_store_module(true);
    DataStore store("market", (dir.path() / "shop.db").string());
    const std::string made = ensure_join_code(store);
    EXPECT_EQ(made.size(), 6u);
    EXPECT_EQ(made.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(ensure_join_code(store), made);
    // The leading zeros show that a kept code is handled as text; as a number it would come back
    // as 4711.
    store.set_meta("net_token", "004711");
    EXPECT_EQ(ensure_join_code(store), "004711");
}

}  // namespace
}  // namespace varokan::app
