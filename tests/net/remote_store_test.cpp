// The LAN client store against a real LAN server on 127.0.0.1: pairing and the pinned
// certificate, sessions from the server's login, operations forwarded with positional and
// named arguments, a write repeated after a time-out, an older server, and the offline
// switch when the server stops.
#include "net/remote_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "net/net_log.h"
#include "net/network_config.h"
#include "net/network_pairings.h"
#include "net/restoran_remote.h"
#include "restaurant/store/restoran_store.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "tests/gd_pictures.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;
using net::RemoteStore;
using net::ServerOutdated;
using net::ServerUnavailable;

// Short limits, so that a silent or stopped server costs the test little time.
net::LinkTimes quick_times() { return net::LinkTimes{1, 2, 0.6}; }

class RemoteStoreTest : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        start_server(default_options());
    }
    net::RemoteTarget target(const std::string& code = JOIN_CODE, int timeout_s = 5) const {
        return net::RemoteTarget{"market", "127.0.0.1", server->port(), code, timeout_s, false};
    }
    std::unique_ptr<RemoteStore> open_client(const std::string& code = JOIN_CODE,
                                             int timeout_s = 5) {
        return std::make_unique<RemoteStore>(target(code, timeout_s), book, quick_times());
    }
    Record sale_line() {
        if (tea.empty())
            tea = text_of(on_window([&] { return Record(store->add_product(product("Çay", 2.0))); }));
        return Record{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
    }
    size_t users() {
        return on_window([&] { return Record(store->list_users().size()); }).get<size_t>();
    }
    std::string log_text() {
        try {
            return read_file_bytes(net::net_log_path());
        } catch (const std::exception&) {
            return "";
        }
    }

    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    std::string tea;
};

template <class E, class F>
std::string error_text(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(RemoteStoreTest, PairsOnceAndNeverSendsTheJoinCodeAgain) {
    auto client = open_client();
    const auto paired = book->find("127.0.0.1:" + std::to_string(server->port()));
    ASSERT_TRUE(paired);
    EXPECT_EQ(paired->fingerprint, server->fingerprint());
    EXPECT_EQ(paired->device_token.size(), 64u);
    EXPECT_TRUE(client->db_ok());
    EXPECT_EQ(client->mode(), "market");
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(net::load_config()["server_names"][std::string("market:") + JOIN_CODE], host)
        << "the server's computer name is remembered for finding it again";

    // A wrong join code counted against this address would lock it out after one try; the
    // paired computer opens all the same because the code is not sent again.
    auto o = default_options();
    o.pairing.max_wrong = 1;
    o.port = server->port();
    start_server(o);
    auto again = open_client("000000");
    EXPECT_EQ(again->authenticate("kassa1", "pass11")["username"], "kassa1");

    // A computer without a pairing and with a wrong code is refused by the server.
    book = std::make_shared<net::MemoryPairingBook>();
    EXPECT_EQ(error_text<PermissionError>([&] { open_client("111111"); }), "Birləşmə kodu səhvdir");
}

TEST_F(RemoteStoreTest, AServerShowingAnotherCertificateIsRefusedBeforeAnythingIsSent) {
    book->keep("127.0.0.1:" + std::to_string(server->port()),
               net::Pairing{std::string(64, 'd'), std::string(64, 'a')});
    const std::string text = error_text<ServerUnavailable>([&] { open_client(); });
    EXPECT_NE(text.find("sertifikatı cütləşdirilmiş serverinki deyil"), std::string::npos) << text;
    EXPECT_TRUE(server->clients().empty()) << "no request reached the server";
}

TEST_F(RemoteStoreTest, TheServersLoginGivesTheSessionAndTheActor) {
    auto client = open_client();
    // Nobody logged in: the server refuses an operation that needs a user.
    EXPECT_THROW(client->user_perms("kassa1"), PermissionError);
    EXPECT_EQ(client->authenticate("kassa1", "wrong"), nullptr);
    const Record user = client->authenticate("kassa1", "pass11");
    EXPECT_EQ(user["username"], "kassa1");
    // A name the login did not give changes nothing: the sale is the logged-in cashier's.
    client->set_actor("admin1", "Administrator");
    EXPECT_EQ(client->link().actor(), (std::pair<std::string, std::string>{"kassa1", "Leyla Kassir"}));
    const Record sale = client->add_sale(Record::array({sale_line()}), 2.0, "Nəğd", "Leyla Kassir", "kassa1");
    const std::string sid = text_of(sale["id"]);
    EXPECT_EQ(rows("sales WHERE id='" + sid + "' AND cashier_username='kassa1'"), 1);
    client->audit("Kassa açıldı", "növbə 1");
    EXPECT_EQ(rows("audit_log WHERE action='Kassa açıldı' AND username='kassa1' AND details='növbə 1'"), 1);
    client->set_actor("", "");
    EXPECT_THROW(client->user_perms("kassa1"), PermissionError);
}

TEST_F(RemoteStoreTest, PositionalAndNamedArgumentsReachTheServer) {
    auto client = open_client();
    client->authenticate("admin1", "123");
    on_window([&] {
        store->set_meta("pos_cats", "Çay,Qəhvə");
        return Record();
    });
    const struct {
        std::function<Record()> call;
        Record expected;
    } cases[] = {
        {[&] { return client->get_meta("pos_cats"); }, "Çay,Qəhvə"},
        // The default travels by name, under its wire name "default".
        {[&] { return client->get_meta("missing_key", "yoxdur"); }, "yoxdur"},
        {[&] { return client->get_meta("missing_key"); }, nullptr},
        {[&] {
             return client->call_by_name("get_meta", Record::array({"missing_key"}),
                                         Record{{"default", 7}});
         },
         7},
        {[&] { return client->call_by_name("get_meta", Record::array({"missing_key", "x"}), nullptr); },
         "x"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].call(), cases[i].expected) << i;
    // A write with a named argument off its default: the customer's phone and note arrive.
    client->set_meta("business_name", "Yeni Ad");
    EXPECT_EQ(on_window([&] { return store->get_meta("business_name"); }), "Yeni Ad");
}

TEST_F(RemoteStoreTest, OperationsOfTheServerOnlyAreRefusedHereAndCloseDoesNothing) {
    auto client = open_client();
    client->authenticate("admin1", "123");
    const std::function<void()> refused[] = {
        [&] { client->wipe("sales"); },
        [&] { client->call_by_name("restore_backup", Record::array({"x"}), nullptr); },
        [&] { client->call_by_name("copy_backup_extra", nullptr, nullptr); },
    };
    for (const auto& call : refused)
        EXPECT_EQ(error_text<ValidationError>(call),
                  "Bu əməliyyat yalnız server (kassa) kompüterində edilir.");
    client->close();
    EXPECT_EQ(client->extra_backup_dir(), "");
    EXPECT_EQ(client->list_users().size(), users());
}

TEST_F(RemoteStoreTest, AWriteSentAgainAfterItsAnswerWasLostIsDoneOnce) {
    // A write without an offline form of its own: a sale's lost answer is the offline
    // sale's case (offline_sale_test.cpp).
    auto client = open_client(JOIN_CODE, 1);
    client->authenticate("kassa1", "pass11");
    const std::string written = "audit_log WHERE action = 'lan_repeat'";
    // The server's window thread is busy past the client's time limit: the write is done
    // there later, but its answer never reaches the client.
    window.block_for(2500ms);
    EXPECT_THROW(client->audit("lan_repeat", "bir"), ServerUnavailable);
    EXPECT_TRUE(client->offline());
    std::this_thread::sleep_for(2000ms);
    client->link().ping();
    EXPECT_FALSE(client->offline());
    client->audit("lan_repeat", "bir");
    EXPECT_EQ(rows(written), 1);
    // Answered now: the same write made once more is done again.
    client->audit("lan_repeat", "bir");
    EXPECT_EQ(rows(written), 2);
}

TEST_F(RemoteStoreTest, AnOlderServerIsToldFromOtherRefusals) {
    auto client = open_client();
    client->authenticate("admin1", "123");
    const std::string outdated = error_text<ServerOutdated>([&] {
        client->call_by_name("get_meta", Record::array({"x"}), Record{{"newer_flag", true}});
    });
    EXPECT_EQ(outdated, "Server kompüterindəki proqram köhnədir (server v" + app_version("market") +
                            ", bu kompüter v" + app_version("market") +
                            ").\n\nƏvvəl server kompüterindəki Varokan-nu yeniləyin, sonra bu "
                            "bölmə tam işləyəcək.");
    EXPECT_EQ(error_text<PermissionError>(
                  [&] { client->call_by_name("no_such_operation", nullptr, nullptr); }),
              "Bu əməliyyat şəbəkədən icra olunmur: no_such_operation");
    EXPECT_THROW(client->call_by_name("get_meta", Record::array({Record{{"a", 1}}}), nullptr),
                 ValidationError);
}

TEST_F(RemoteStoreTest, AStoppedServerSwitchesTheClientOfflineAtOnceAndAPingBringsItBack) {
    auto client = open_client();
    client->authenticate("admin1", "123");
    const int port = server->port();
    server->stop();

    // A read the till does not keep for offline work.
    auto start = std::chrono::steady_clock::now();
    const std::string lost = error_text<ServerUnavailable>([&] { client->completed_sales(); });
    // A refused connection is tried once more after 0.6 seconds, and not again.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(lost.rfind("Serverlə əlaqə kəsildi (127.0.0.1): ", 0), 0u) << lost;
    EXPECT_TRUE(client->offline());
    EXPECT_TRUE(client->offline_since());
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(error_text<ServerUnavailable>([&] { client->completed_sales(); }),
              "Oflayn rejim — serverlə əlaqə yoxdur (127.0.0.1)");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_NE(log_text().find("ƏLAQƏ KƏSİLDİ (127.0.0.1): "), std::string::npos);

    auto o = default_options();
    o.port = port;
    start_server(o);
    client->link().ping();
    EXPECT_FALSE(client->offline());
    EXPECT_NE(log_text().find("Əlaqə bərpa olundu (127.0.0.1) — "), std::string::npos);
    // The server started again keeps the administrator's session.
    EXPECT_EQ(client->list_users().size(), users());
}

TEST_F(RemoteStoreTest, TheHeartbeatsReportToleratesOneFailureInARow) {
    auto client = open_client();
    server->stop();
    const Record hello{{"kind", "hello"}, {"info", Record::object()}};
    EXPECT_EQ(error_text<ServerUnavailable>([&] { client->link().call(hello, true); })
                  .rfind("Serverlə əlaqə zəifdir (127.0.0.1): ", 0),
              0u);
    EXPECT_FALSE(client->offline());
    EXPECT_EQ(client->link().fails(), 1);
    EXPECT_EQ(error_text<ServerUnavailable>([&] { client->link().call(hello, true); })
                  .rfind("Serverlə əlaqə kəsildi (127.0.0.1): ", 0),
              0u);
    EXPECT_TRUE(client->offline());
}

TEST_F(RemoteStoreTest, ASilentServerCostsOneTimeLimit) {
    auto client = open_client(JOIN_CODE, 1);
    client->authenticate("admin1", "123");
    window.block_for(3000ms);
    const auto start = std::chrono::steady_clock::now();
    // A read the till keeps no copy of (a kept one would answer in its place).
    EXPECT_THROW(client->completed_sales(), ServerUnavailable);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 1900ms);
    std::this_thread::sleep_for(2500ms);
}

// A server whose window thread is too busy to take a request up answers "busy": for the
// product list that is a server not reached this time, never a refused delta, so the next
// synchronisation asks for a delta again; the till stays online.
TEST_F(RemoteStoreTest, ABusyServersAnswerLeavesProductDeltasOn) {
    auto o = default_options();
    o.port = server->port();
    o.call_wait_s = 0.4;
    start_server(o);
    auto client = open_client();
    net::ClientProductCache cache([&](const Record& r) { return client->link().call(r); });
    cache.sync();
    const net::ProductSnapshot before = cache.snapshot();
    sale_line();  // a new product on the server

    window.block_for(1500ms);
    const std::string busy = error_text<net::ServerBusy>([&] { cache.sync(); });
    EXPECT_EQ(busy, "Server məşğuldur (127.0.0.1): bir az sonra yenidən cəhd edin");
    EXPECT_FALSE(cache.deltas_off());
    EXPECT_EQ(cache.snapshot().products, before.products) << "the old list stays in use";
    EXPECT_FALSE(client->offline()) << "the server did answer";

    std::this_thread::sleep_for(1500ms);
    cache.sync();
    EXPECT_FALSE(cache.deltas_off());
    EXPECT_EQ(cache.snapshot().products->size(), before.products->size() + 1);
}

TEST_F(RemoteStoreTest, AClientOfAnotherEditionDoesNotOpen) {
    auto t = target();
    t.mode = "restoran";
    EXPECT_EQ(error_text<ServerUnavailable>([&] { net::RestoranRemote(t, book, quick_times()); }),
              "Server market proqramıdır, bu isə restoran");
    EXPECT_FALSE(book->find("127.0.0.1:" + std::to_string(server->port())))
        << "nothing was paired with a server of another edition";
}

}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

// A client store that keeps the request records it sends.
// Records the calls made on the test's thread (the heartbeat's warming of the read cache
// runs on its own).
class RecordingRemote : public RemoteStore {
  public:
    using RemoteStore::RemoteStore;
    std::vector<Record> sent;

  protected:
    Record send_call(const std::string& name, Record request, const std::string& path) override {
        if (std::this_thread::get_id() != made_on_)
            return RemoteStore::send_call(name, std::move(request), path);
        Record seen = request;
        const Record reply = RemoteStore::send_call(name, std::move(request), path);
        seen["rid_sent"] = seen.contains("rid");
        seen.erase("rid");
        sent.push_back(seen);
        return reply;
    }

  private:
    std::thread::id made_on_ = std::this_thread::get_id();
};

TEST_F(RemoteStoreTest, ForwardedCallsSendRequiredArgumentsByPositionAndChangedDefaultsByName) {
    RecordingRemote client(target(), book, quick_times());
    client.authenticate("admin1", "123");
    const Record items = Record::array({sale_line()});
    const struct {
        std::function<void()> call;
        Record args, kwargs;
        bool rid;
    } cases[] = {
        {[&] { client.get_meta("pos_cats"); }, {"pos_cats"}, Record::object(), false},
        {[&] { client.get_meta("pos_cats", ""); }, {"pos_cats"}, {{"default", ""}}, false},
        {[&] { client.add_sale(items, 2.0, "Nəğd"); }, {items, 2.0, "Nəğd"}, Record::object(), true},
        // A value equal to the default is left to the server's default.
        {[&] { client.add_sale(items, 2.0, "Nəğd", "Admin"); }, {items, 2.0, "Nəğd"}, Record::object(), true},
        {[&] { client.add_sale(items, 2.0, "Kart", "Leyla", "kassa1"); },
         {items, 2.0, "Kart"},
         {{"cashier", "Leyla"}, {"cashier_username", "kassa1"}},
         true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        cases[i].call();
        ASSERT_EQ(client.sent.size(), i + 1);
        const Record& r = client.sent.back();
        EXPECT_EQ(r["args"], cases[i].args) << i;
        Record kwargs = r["kwargs"];
        if (r["name"] == "add_sale") {
            // A sale's id and time are made on the till before it is sent.
            EXPECT_EQ(text_of(kwargs["sale_id"]).size(), 12u) << i;
            EXPECT_TRUE(is_iso_datetime(text_of(kwargs["created_at"]))) << i;
            kwargs.erase("sale_id");
            kwargs.erase("created_at");
        }
        EXPECT_EQ(kwargs, cases[i].kwargs) << i;
        EXPECT_EQ(r["rid_sent"], cases[i].rid) << i;
    }
    EXPECT_EQ(rows("sales"), 3);
}

TEST_F(RemoteStoreTest, AnImportSendsTheFilesBytesAndNeverItsPath) {
    RecordingRemote client(target(), book, quick_times());
    client.authenticate("admin1", "123");
    const std::string png = one_colour_png(20, 20, 0x3366cc);
    const std::string path = dir.file("Şəkil loqo.png");
    write_file_atomic(path, png);
    client.set_logo(path);
    ASSERT_EQ(client.sent.size(), 1u);
    const Record& r = client.sent.back();
    EXPECT_EQ(r["args"], Record::array({"Şəkil loqo.png"}));
    EXPECT_EQ(r["file"], Record::binary(std::vector<std::uint8_t>(png.begin(), png.end())));
    EXPECT_EQ(r.dump().find(dir.path().string()), std::string::npos);
    EXPECT_FALSE(on_window([&] { return Record(store->logo_png().empty()); }).get<bool>());

    const std::string missing = dir.file("yoxdur.png");
    EXPECT_EQ(error_text<std::runtime_error>([&] { client.set_logo(missing); }),
              "Fayl oxunmadı: " + missing);
    EXPECT_EQ(client.sent.size(), 1u) << "nothing was sent for a file that cannot be read";
}

}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

TEST_F(RemoteStoreTest, ThisComputersOwnSettingsStayHereAndItsSecretsAreSealed) {
    auto client = open_client();
    client->authenticate("admin1", "123");
    client->set_meta("fiscal_pass", "gizli-parol-7");
    client->set_meta("label_w", "58");
    EXPECT_EQ(client->get_meta("fiscal_pass"), "gizli-parol-7");
    EXPECT_EQ(client->get_meta("label_h"), nullptr);
    EXPECT_EQ(client->get_meta("label_h", "40"), "40");
    EXPECT_EQ(on_window([&] { return store->get_meta("label_w", "yox"); }), "yox");

    EXPECT_EQ(client->save_settings(Record{{"receipt_printer", "XP-80"}, {"business_name", "Yeni Ad"}}),
              std::nullopt);
    EXPECT_EQ(on_window([&] { return store->get_meta("business_name"); }), "Yeni Ad");
    const Record settings = client->get_settings();
    EXPECT_EQ(settings["receipt_printer"], "XP-80");
    EXPECT_EQ(settings["cash_drawer"], "") << "a field this computer never set";

    const std::string file = read_file_bytes(net::config_path());
    EXPECT_EQ(file.find("gizli-parol-7"), std::string::npos) << file;
    const Record local = Record::parse(file)["local"];
    EXPECT_EQ(text_of(local["fiscal_pass"]).rfind("enc1:", 0), 0u);
    EXPECT_EQ(local["setting:receipt_printer"], "XP-80");
    EXPECT_EQ(local["label_w"], "58");
    // A client store opened later reads them back.
    EXPECT_EQ(open_client()->get_meta("fiscal_pass"), "gizli-parol-7");

    // Offline, this computer's keys still work; a shop key is refused, not queued.
    client->link().set_offline(true, "sınaq");
    client->set_meta("ui_theme", "dark");
    EXPECT_EQ(client->get_meta("ui_theme"), "dark");
    EXPECT_THROW(client->set_meta("business_name", "Offline"), ServerUnavailable);
}

TEST_F(RemoteStoreTest, TheDeviceTokenIsKeptSealedInTheOwnerOnlyNetworkFile) {
    {
        auto client = net::open_remote_store(target());
        EXPECT_NE(net::client_link(client.get()), nullptr);
    }
    const std::string text = read_file_bytes(net::config_path());
    const Record entry = Record::parse(text)["paired"]["127.0.0.1:" + std::to_string(server->port())];
    EXPECT_EQ(entry["fingerprint"], server->fingerprint());
    EXPECT_EQ(text_of(entry["device"]).rfind("enc1:", 0), 0u);
    EXPECT_EQ(std::filesystem::status(net::config_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A later run reads the kept pairing back: no join code needed.
    RemoteStore again(net::RemoteTarget{"market", "127.0.0.1", server->port(), "", 5, false},
                      std::make_shared<net::NetworkFilePairings>(), quick_times());
    EXPECT_EQ(again.authenticate("kassa1", "pass11")["username"], "kassa1");
}

}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

// A restaurant server: its own operations are forwarded from the restaurant's list.
class RestoranRemoteTest : public RemoteStoreTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        on_window([&] {
            store.reset();
            store = std::make_unique<restaurant::RestoranStore>("restoran", db_file("restoran"));
            return Record();
        });
        start_server(default_options());
    }
};

TEST_F(RestoranRemoteTest, TheRestaurantsOwnOperationsAreForwardedWithTheirArguments) {
    net::RestoranRemote client(net::RemoteTarget{"restoran", "127.0.0.1", server->port(), JOIN_CODE, 5, false},
                               book, quick_times());
    client.authenticate("admin1", "123");
    client.rs_save_settings(12.5, true);
    EXPECT_EQ(client.rs_settings(), (Record{{"service_pct", 12.5}, {"allow_negative", true}}));
    EXPECT_EQ(on_window([&] { return store->get_meta("rs_service_pct"); }), "12.5");
    // The server's own checks answer in its words.
    EXPECT_EQ(error_text<ValidationError>([&] { client.rs_save_settings(45, false); }),
              "Xidmət haqqı 0 ilə 30% arasında olmalıdır");
    // A named argument off its default reaches the server too.
    client.rs_save_settings(10, false, 35);
    EXPECT_EQ(client.rs_target_fc(), 35);
}

}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

TEST_F(RemoteStoreTest, TheProductListComesWithTheOpeningAndFollowsTheServersVersion) {
    sale_line();  // the server has tea
    auto client = open_client();
    ASSERT_TRUE(client->products());
    ASSERT_EQ(client->products()->size(), 1u);
    EXPECT_EQ((*client->products())[0]["name"], "Çay");
    EXPECT_EQ(client->products_ver(), products_ver());
    // A product changed on the server: the next reply names the new version.
    on_window([&] { return Record(store->add_product(product("Qəhvə", 3.0))); });
    client->authenticate("kassa1", "pass11");
    client->get_meta("pos_cats");
    // The list follows in the background; the call did not wait for it.
    client->wait_products_synced();
    // The heartbeat's warming of the read cache may be bringing the list up to date at that
    // moment: then the change arrives through it a moment later.
    for (int i = 0; i < 100 && client->products_ver() != products_ver(); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(client->products()->size(), 2u);
    EXPECT_EQ(client->products_ver(), products_ver());
}

}  // namespace
}  // namespace varokan::testing

namespace varokan::testing {
namespace {

TEST_F(RemoteStoreTest, TheHeartbeatReportsTheTillAndBringsItBackOnlineWhenTheServerReturns) {
    net::HeartbeatTimes beat;
    beat.online_wait = 200ms;
    beat.offline_wait = 200ms;
    RemoteStore client(target(), book, quick_times(), beat);
    client.set_terminal("Kassa 2");
    client.set_user_name("Leyla Kassir");
    const auto wait_for = [](const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) std::this_thread::sleep_for(50ms);
        return done();
    };
    ASSERT_TRUE(wait_for([&] { return !server->terminals().empty(); }));
    const Record till = server->terminals().begin()->second;
    EXPECT_EQ(till["name"], "Kassa 2");
    EXPECT_EQ(till["user"], "Leyla Kassir");

    const int port = server->port();
    server->stop();
    ASSERT_TRUE(wait_for([&] { return client.offline(); })) << "two failed reports in a row";
    auto o = default_options();
    o.port = port;
    start_server(o);
    ASSERT_TRUE(wait_for([&] { return !client.offline(); }));
    EXPECT_NE(log_text().find("Əlaqə bərpa olundu (127.0.0.1) — "), std::string::npos);
}

}  // namespace
}  // namespace varokan::testing
