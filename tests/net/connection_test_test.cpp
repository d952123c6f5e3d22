// The connection test against a small HTTPS server on this computer, and the network file.
#include "net/connection_test.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "net/client_link.h"
#include "net/client_store.h"
#include "net/lan_tls.h"
#include "net/network_config.h"
#include "store/editions.h"
#include "store/store_interface.h"

namespace varokan::net {
namespace {

// An HTTPS server on a free port of 127.0.0.1 with its own certificate, answering /ping
// and /rpc as told.
class FakeServer {
  public:
    // The members are built in the order of their declaration and each needs the one before: the
    // folder, the certificate in it, the server that loads it. The process id and the counter give
    // each server its own folder, so two of them do not share a certificate.
    FakeServer()
        : dir_(std::filesystem::temp_directory_path() /
               ("varokan-fake-" + std::to_string(getpid()) + "-" + std::to_string(++made_))),
          id_(ensure_tls_identity(dir_.string())),
          server_(id_.cert_path.c_str(), id_.key_path.c_str()) {
        server_.Get("/ping", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(ping.dump(), "application/json");
        });
        server_.Post("/rpc", [this](const httplib::Request& req, httplib::Response& res) {
            // Parsing without exceptions: a body that is not JSON becomes a discarded value
            // instead of throwing on the server's thread. Until the first call the record is null,
            // which a test can use to prove that nothing was posted.
            last_call = Record::parse(req.body, nullptr, false);
            res.status = rpc_status;
            res.set_content(rpc_body, "application/json");
        });
        // Binding comes before the thread starts, so the port is known at once. The constructor
        // then waits until the server runs, so a test can connect as soon as it has the object.
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeServer() {
        // stop() makes the listening call return so that the join can end. Destroying a thread
        // that is still joinable would terminate the program. The certificate folder goes last.
        server_.stop();
        thread_.join();
        std::filesystem::remove_all(dir_);
    }
    const std::string& fingerprint() const { return id_.fingerprint; }
    // The server's thread reads these answers on each request, so the tests change them only
    // between calls.
    Record ping{{"name", "KASSA-PC"}, {"mode", "market"}, {"version", "1.4"}};
    int rpc_status = 200;
    std::string rpc_body = R"({"result": "market"})";
    Record last_call;
    int port = 0;

  private:
    static inline int made_ = 0;
    std::filesystem::path dir_;
    TlsIdentity id_;
    httplib::SSLServer server_;
    std::thread thread_;
};

TEST(ConnectionTest, PairsOnceWithTheCodeThenProvesThePairing) {
    FakeServer server;
    auto book = std::make_shared<MemoryPairingBook>();
    const std::string device(64, 't');
    // The pairing answer has to name the fingerprint of the certificate the server showed on the
    // connection; with another one the pairing is not kept.
    server.rpc_body = Record{{"result", {{"token", device}, {"fingerprint", server.fingerprint()}}}}.dump();
    auto [ok, text] = test_connection("127.0.0.1", server.port, "482913", book);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "✓ Qoşuldu: KASSA-PC (market, v1.4)");
    EXPECT_EQ(server.last_call,
              (Record{{"kind", "pair"}, {"code", "482913"}, {"machine", machine_id()}}));
    // Pairings are kept under "address:port", so servers on different ports of one computer have
    // separate ones.
    EXPECT_EQ(book->find("127.0.0.1:" + std::to_string(server.port))->device_token, device);

    // Without a name in the ping the message falls back to "Varokan". The typed code "1" plays no
    // part now, because the book already holds a pairing for this address.
    server.ping.erase("name");
    server.rpc_body = R"({"result": "market"})";
    EXPECT_EQ(test_connection("127.0.0.1", server.port, "1", book).second,
              "✓ Qoşuldu: Varokan (market, v1.4)");
    EXPECT_EQ(server.last_call, (Record{{"token", device}, {"kind", "attr"}, {"name", "mode"}}))
        << "a paired computer does not send the code again";
}

TEST(ConnectionTest, APairingTheServerNoLongerKnowsIsMadeAgainWithTheTypedCode) {
    FakeServer server;
    auto book = std::make_shared<MemoryPairingBook>();
    const std::string where = "127.0.0.1:" + std::to_string(server.port);
    // The fingerprint is the server's real one, so the certificate is accepted and only the old
    // token is turned down.
    book->keep(where, Pairing{"old-token", server.fingerprint()});
    server.rpc_status = 403;
    server.rpc_body = R"({"error": "PermissionError", "msg": "Bu kompüter serverlə cütləşdirilməyib"})";
    EXPECT_EQ(test_connection("127.0.0.1", server.port, "", book).second,
              "Bu kompüter serverlə cütləşdirilməyib")
        << "without a typed code nothing is sent";
    // The fake answers the new pairing with the same 403 status, its body naming the token.
    server.rpc_body =
        Record{{"result", {{"token", "new-token"}, {"fingerprint", server.fingerprint()}}}}.dump();
    // With a code at hand the refusal leads to a new pairing within the same call, and the new
    // token replaces the old one in the book.
    EXPECT_TRUE(test_connection("127.0.0.1", server.port, "482913", book).first);
    EXPECT_EQ(server.last_call["kind"], "pair");
    EXPECT_EQ(book->find(where)->device_token, "new-token");
}

TEST(ConnectionTest, GivesTheServersReasonOrTheFailure) {
    FakeServer server;
    struct Case {
        int status;
        std::string body, text;
    } cases[] = {
        {403, R"({"error": "PermissionError", "msg": "Kod səhvdir"})", "Kod səhvdir"},
        {200, R"({"error": "PermissionError"})", "Birləşmə kodu səhvdir"},
        {500, "Internal Server Error", "Server xətası: HTTP 500"},
        {200, "not json", "Əlaqə xətası: serverin cavabı oxunmadı"},
        // A pairing answer naming another certificate than the one the server showed.
        {200, Record{{"result", {{"token", "x"}, {"fingerprint", std::string(64, 'a')}}}}.dump(),
         "Server öz sertifikatını təsdiq etmədi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.rpc_status = c.status;
        server.rpc_body = c.body;
        // A new book for each case, so that each one goes through pairing and none is helped by an
        // earlier one. After a failure the book must still be empty.
        auto book = std::make_shared<MemoryPairingBook>();
        auto [fine, message] = test_connection("127.0.0.1", server.port, "1", book);
        EXPECT_FALSE(fine);
        EXPECT_EQ(message, c.text);
        EXPECT_FALSE(book->find("127.0.0.1:" + std::to_string(server.port)));
    }
}

TEST(ConnectionTest, ASilentAddressIsNoServer) {
    int port;
    {
        FakeServer gone;  // a port that was free a moment ago and is closed now
        port = gone.port;
    }
    auto [ok, text] = test_connection("127.0.0.1", port, "", std::make_shared<MemoryPairingBook>());
    EXPECT_FALSE(ok);
    // Only the start is compared, since what follows the colon is the detail of the failure.
    EXPECT_EQ(text.rfind("Server tapılmadı: ", 0), 0u) << text;
}

TEST(RemoteStore, ExplainsWhyItDidNotOpen) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("varokan-open-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Set for the whole process, so the test uses a folder of its own; the process id keeps runs
    // side by side apart.
    set_data_dir(dir.string());
    // Turns the failure into its text. An exception of any other type is not caught and fails the
    // test.
    auto reason = [](int port, const std::string& mode) {
        try {
            open_remote_store(RemoteTarget{mode, "127.0.0.1", port, "1"});
        } catch (const ServerUnavailable& e) {
            return std::string(e.what());
        }
        return std::string("opened");
    };
    FakeServer server;
    // The edition is known from the ping, which comes before any post, so the pairing code does
    // not go to a server of another edition.
    EXPECT_EQ(reason(server.port, "restoran"), "Server market proqramıdır, bu isə restoran");
    EXPECT_TRUE(server.last_call.is_null()) << "nothing was posted to a server of another edition";
    // A server that does not pair as a shop server does is not trusted.
    EXPECT_EQ(reason(server.port, "market"), "Server (127.0.0.1) öz sertifikatını təsdiq etmədi");
    int closed;
    {
        FakeServer gone;
        closed = gone.port;
    }
    EXPECT_EQ(reason(closed, "market"),
              "Server (127.0.0.1) cavab vermir: bağlantı qurulmadı (ünvan və port düzdür?)");
    std::filesystem::remove_all(dir);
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
    // The raw text is read too, because loading alone could not show whether the letters were
    // written as they are or as escapes.
    std::ifstream in(config_path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"store_name\": \"Günəş\""),
              std::string::npos);  // indented, letters as they are
    // The first is cut off; the other two are valid JSON but not an object. All read as an empty
    // object, the same as a missing file, so callers need no separate case for damage.
    for (const char* damaged : {"{\"role\": ", "[1, 2]", "\"text\""}) {
        std::ofstream(config_path(), std::ios::trunc) << damaged;
        EXPECT_EQ(load_config(), Record::object()) << damaged;
    }
    std::filesystem::remove_all(dir);
}

// A port may be a number or digits in text. Zero, 70000 (above the highest port, 65535), a
// fraction, an empty text and text with other characters all give the default.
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
