// The connection test against a small HTTP server on this computer, and the network file.
#include "net/connection_test.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "net/client_store.h"
#include "net/network_config.h"
#include "store/editions.h"
#include "store/store_interface.h"

namespace varokan::net {
namespace {

// An HTTP server on a free port of 127.0.0.1 that answers /ping and /rpc as told.
class FakeServer {
  public:
    FakeServer() {
        server_.Get("/ping", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(ping.dump(), "application/json");
        });
        server_.Post("/rpc", [this](const httplib::Request& req, httplib::Response& res) {
            last_call = Record::parse(req.body, nullptr, false);
            res.status = rpc_status;
            res.set_content(rpc_body, "application/json");
        });
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeServer() {
        server_.stop();
        thread_.join();
    }
    Record ping{{"name", "KASSA-PC"}, {"mode", "market"}, {"version", "1.4"}};
    int rpc_status = 200;
    std::string rpc_body = R"({"result": "market"})";
    Record last_call;
    int port = 0;

  private:
    httplib::Server server_;
    std::thread thread_;
};

TEST(ConnectionTest, GivesTheServersNameOrTheReason) {
    FakeServer server;
    auto [ok, text] = test_connection("127.0.0.1", server.port, "482913");
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "✓ Qoşuldu: KASSA-PC (market, v1.4)");
    EXPECT_EQ(server.last_call, (Record{{"token", "482913"}, {"kind", "attr"}, {"name", "mode"}}));

    server.ping.erase("name");
    EXPECT_EQ(test_connection("127.0.0.1", server.port, "1").second,
              "✓ Qoşuldu: Varokan (market, v1.4)");

    struct Case {
        int status;
        std::string body, text;
    } cases[] = {
        {403, R"({"error": {"kind": "PermissionError", "msg": "Kod səhvdir"}})", "Kod səhvdir"},
        {200, R"({"error": {"kind": "PermissionError"}})", "Birləşmə kodu səhvdir"},
        {500, "Internal Server Error", "Server xətası: HTTP 500"},
        {200, "not json", "Əlaqə xətası: serverin cavabı oxunmadı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.rpc_status = c.status;
        server.rpc_body = c.body;
        auto [fine, message] = test_connection("127.0.0.1", server.port, "1");
        EXPECT_FALSE(fine);
        EXPECT_EQ(message, c.text);
    }
}

TEST(ConnectionTest, ASilentAddressIsNoServer) {
    int port;
    {
        FakeServer gone;  // a port that was free a moment ago and is closed now
        port = gone.port;
    }
    auto [ok, text] = test_connection("127.0.0.1", port, "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(text.rfind("Server tapılmadı: ", 0), 0u) << text;
}

TEST(RemoteStore, ExplainsWhyItDidNotOpen) {
    auto reason = [](int port, const std::string& mode) {
        try {
            open_remote_store(RemoteTarget{mode, "127.0.0.1", port, "1"});
        } catch (const ServerUnavailable& e) {
            return std::string(e.what());
        }
        return std::string("opened");
    };
    FakeServer server;
    EXPECT_EQ(reason(server.port, "restoran"), "Server market proqramıdır, bu isə restoran");
    EXPECT_NE(reason(server.port, "market").find("cavab verdi"), std::string::npos);
    int closed;
    {
        FakeServer gone;
        closed = gone.port;
    }
    EXPECT_EQ(reason(closed, "market").rfind("açılışda server cavab vermədi: 127.0.0.1:", 0), 0u);
}

TEST(NetworkFile, ReadsWhatWasWrittenAndToleratesDamage) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("varokan-net-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    set_data_dir(dir.string());
    EXPECT_EQ(load_config(), Record::object());  // no file
    const Record cfg{{"role", "client"}, {"store_name", "Günəş"}, {"stores", Record::array()}};
    save_config(cfg);
    EXPECT_EQ(load_config(), cfg);
    std::ifstream in(config_path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"store_name\": \"Günəş\""),
              std::string::npos);  // indented, letters as they are
    for (const char* damaged : {"{\"role\": ", "[1, 2]", "\"text\""}) {
        std::ofstream(config_path(), std::ios::trunc) << damaged;
        EXPECT_EQ(load_config(), Record::object()) << damaged;
    }
    std::filesystem::remove_all(dir);
}

TEST(NetworkFile, PortsOutsideTheRangeReadAsTheDefault) {
    const std::pair<Record, int> cases[] = {
        {Record{{"port", 9000}}, 9000},          {Record{{"port", "9001"}}, 9001},
        {Record::object(), DEFAULT_PORT},        {Record{{"port", ""}}, DEFAULT_PORT},
        {Record{{"port", 0}}, DEFAULT_PORT},     {Record{{"port", 70000}}, DEFAULT_PORT},
        {Record{{"port", "80x"}}, DEFAULT_PORT}, {Record{{"port", 80.5}}, DEFAULT_PORT},
    };
    for (const auto& [rec, port] : cases) EXPECT_EQ(cfg_port(rec), port) << rec.dump();
}

}  // namespace
}  // namespace varokan::net
