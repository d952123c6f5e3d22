// The network diagnosis window: "Yoxlanılır..." while the checks run on their own thread, the
// report shown whole when they end (also when they fail), the copy of exactly what is shown,
// and a window closed early that the late report leaves alone. Then the real checks of a
// till and of its server on the loopback.
#include "app/screens/net_diag/network_diagnosis.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "net/lan_discovery.h"
#include "net/lan_link.h"
#include "platform/screen_capture.h"
#include "tests/app/net_diag/lan_till_window.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/dialogs.h"

namespace varokan::testing {
namespace {

using app::DiagnosisWindow;

// Probes whose network file waits for `release` before the checks go on.
struct HeldProbes {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    app::DiagnosisProbes make() {
        app::DiagnosisProbes p;
        p.network_file = [f = released] {
            f.wait();
            return Record{{"role", "standalone"}};
        };
        p.local_ips = [] { return std::vector<std::string>{"10.0.0.5"}; };
        return p;
    }
};

app::DiagnosisFacts facts() {
    app::DiagnosisFacts f;
    f.computer = "KASSA-7";
    return f;
}

class DiagnosisWindowTest : public LanTillWindow {};

TEST_F(DiagnosisWindowTest, WaitsThenShowsTheWholeReportAndCopiesIt) {
    HeldProbes probes;
    auto w = DiagnosisWindow::open(*window, facts(), probes.make());
    EXPECT_EQ(w->text(), "Yoxlanılır...\n");
    run_until([] { return false; }, 700);
    EXPECT_TRUE(w->waiting());
    EXPECT_EQ(w->text(), "Yoxlanılır...\n");

    const auto released = std::chrono::steady_clock::now();
    probes.release.set_value();
    ASSERT_TRUE(run_until([&] { return !w->waiting(); }, 3000));
    EXPECT_LE(std::chrono::steady_clock::now() - released, std::chrono::milliseconds(1500));
    const std::string text = w->text();
    EXPECT_EQ(text.rfind("Bu kompüter: KASSA-7   IP: 10.0.0.5\nRol: Tək\n", 0), 0u) << text;
    EXPECT_NE(text.find("── Məsləhət ──"), std::string::npos);
    EXPECT_EQ(text_of(w->box->cget("state")), "disabled");

    w->copy();
    w->copy();
    EXPECT_EQ(ui::clipboard_get(), text);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text_of(w->copy_btn->cget("text")), DiagnosisWindow::COPIED_TEXT);
    w->close();
    EXPECT_EQ(w->win, nullptr);
}

TEST_F(DiagnosisWindowTest, AReportReadyAtOnceShowsAtTheFirstLook) {
    app::DiagnosisProbes quick;
    const auto opened = std::chrono::steady_clock::now();
    auto w = DiagnosisWindow::open(*window, facts(), quick);
    ASSERT_TRUE(run_until([&] { return !w->waiting(); }, 3000));
    EXPECT_GE(std::chrono::steady_clock::now() - opened, std::chrono::milliseconds(DiagnosisWindow::POLL_MS));
    EXPECT_NE(w->text().find("Rol: Tək"), std::string::npos);
    w->close();
}

TEST_F(DiagnosisWindowTest, ChecksThatBreakStillDeliverTheirErrorAsALine) {
    app::DiagnosisProbes broken;
    broken.network_file = []() -> Record { throw 42; };  // not even a std::exception
    auto w = DiagnosisWindow::open(*window, facts(), broken);
    ASSERT_TRUE(run_until([&] { return !w->waiting(); }, 3000));
    EXPECT_EQ(w->text().rfind("✗ Yoxlama yarımçıq qaldı: ", 0), 0u) << w->text();
    w->close();
}

TEST_F(DiagnosisWindowTest, ClosedBeforeTheReportTheLateReportChangesNothing) {
    HeldProbes probes;
    auto first = DiagnosisWindow::open(*window, facts(), probes.make());
    auto second = DiagnosisWindow::open(*window, facts(), app::DiagnosisProbes{});
    first->close();
    probes.release.set_value();
    ASSERT_TRUE(run_until([&] { return !second->waiting(); }, 3000));
    run_until([] { return false; }, 700);
    EXPECT_EQ(first->win, nullptr);
    EXPECT_EQ(DiagnosisWindow::open_now(), second) << "each window has its own report";
    second->close();
}

// The report of this computer's own checks, with a picture of its window named `name`.
std::string report_of(app::AppContext& ctx, const std::function<bool(const std::function<bool()>&, int)>& run,
                      const std::string& name) {
    auto w = DiagnosisWindow::open(ctx, app::diagnosis_facts(ctx), app::diagnosis_probes(ctx));
    run([&] { return !w->waiting(); }, 60000);
    const std::string text = w->text();
    platform::capture_png(0, (screenshot_folder() / ("diagnosis_" + name + ".png")).string());
    w->close();
    return text;
}

TEST_F(DiagnosisWindowTest, ATillsReportTestsItsServerFiveTimes) {
    LoopbackServer server;
    server.start();
    net::save_config(Record{{"role", "client"}, {"host", "127.0.0.1"}, {"port", server.port()},
                            {"token", LOOPBACK_JOIN_CODE}});
    connect(server);
    auto runner = [this](const std::function<bool()>& done, int ms) { return run_until(done, ms); };
    const std::string text = report_of(*window, runner, "till");
    EXPECT_NE(text.find("Rol: Müştəri (kassa / ofis)\nServer: 127.0.0.1:" + std::to_string(server.port()) +
                        "   (onlayn)\nYoxlama: 5 cəhddən 5 uğurlu, orta cavab "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(LOOPBACK_JOIN_CODE), std::string::npos) << "the report names no join code";
}

TEST_F(DiagnosisWindowTest, ATillWhoseServerMovedFollowsItOnlyWithItsCertificate) {
    LoopbackServer server;
    const int disc = net::disc_port(free_port_with_next());
    const int old_port = free_port_with_next();
    server.start(old_port, net::disc_port(old_port), disc);
    net::save_config(Record{{"role", "client"}, {"host", "127.0.0.1"}, {"port", server.port()},
                            {"token", LOOPBACK_JOIN_CODE}, {"discovery_port", disc}});
    net::RemoteStore& client = connect(server);
    const int new_port = free_port_with_next();
    server.restart(new_port, net::disc_port(new_port), disc);
    auto runner = [this](const std::function<bool()>& done, int ms) { return run_until(done, ms); };
    const std::string text = report_of(*window, runner, "moved");
    EXPECT_NE(text.find("Yoxlama: 5 cəhddən 0 uğurlu\nŞəbəkədə server axtarılır...\n✓ Server TAPILDI yeni ünvanda: 127.0.0.1:" +
                        std::to_string(new_port) + " (köhnə: 127.0.0.1:" + std::to_string(old_port) + ")"),
              std::string::npos)
        << text;
    EXPECT_EQ(client.port(), new_port);
    EXPECT_EQ(net::cfg_port(net::load_config()), new_port);
}

TEST_F(DiagnosisWindowTest, AStrangerNamingThePinnedCertificateIsNotFollowed) {
    LoopbackServer server;
    const int old_port = free_port_with_next();
    server.start(old_port, net::disc_port(old_port));
    net::save_config(Record{{"role", "client"}, {"host", "127.0.0.1"}, {"port", old_port},
                            {"token", LOOPBACK_JOIN_CODE}});
    net::RemoteStore& client = connect(server);
    const std::string pinned = client.link().pinned_fingerprint();
    ASSERT_FALSE(pinned.empty());
    server.stop();
    // Another server (another certificate) whose discovery answer claims the paired one's.
    LoopbackServer stranger;
    stranger.start(0, -1);
    const int stranger_port = stranger.port();
    net::DiscoveryResponder liar([&](const std::string&) {
        return Record{{"app", "Varokan"}, {"mode", "market"}, {"port", stranger_port}, {"fingerprint", pinned}};
    });
    ASSERT_TRUE(liar.start("127.0.0.1", net::disc_port(old_port)));
    const Record before = net::load_config();
    auto runner = [this](const std::function<bool()>& done, int ms) { return run_until(done, ms); };
    const std::string text = report_of(*window, runner, "stranger");
    EXPECT_NE(text.find("✗ 127.0.0.1:" + std::to_string(stranger_port) +
                        " ünvanındakı kompüter serverin sertifikatını göstərmədi — ünvan dəyişdirilmədi."),
              std::string::npos)
        << text;
    EXPECT_EQ(client.port(), old_port);
    EXPECT_EQ(net::load_config(), before);
    EXPECT_TRUE(stranger.server().clients().empty()) << "nothing with a token reached it";
    liar.stop();
}

// The diagnosis's thread may outlive the window's client store: its search then answers
// nothing instead of reaching a store that has ended.
TEST_F(DiagnosisWindowTest, ASearchAfterTheClientStoreEndedReachesNothing) {
    LoopbackServer server;
    server.start();
    net::RemoteStore::SearchHandle search = connect(server).search_handle();
    window->replace_store(nullptr);
    EXPECT_EQ(search("şəbəkə yoxlaması", 0.2), std::nullopt);
}

TEST_F(DiagnosisWindowTest, TheServersReportListsItsServiceAndTills) {
    const int port = serve_on_free_port();
    auto runner = [this](const std::function<bool()>& done, int ms) { return run_until(done, ms); };
    const std::string alone = report_of(*window, runner, "server");
    EXPECT_NE(alone.find("Rol: Server (baza burada)\nServer xidməti: İŞLƏYİR, port " + std::to_string(port) +
                         ", axtarış (UDP) açıqdır\n   (hələ heç bir kassa qoşulmayıb)\n"),
              std::string::npos)
        << alone;

    // A till pairs and says hello with two sales waiting.
    const std::string code = join_code();
    auto calls = off_window([port, code] {
        const auto paired = lan_post(port, Record{{"kind", "pair"}, {"code", code}, {"machine", "kassa-2"}});
        const std::string device = text_of(member(member(paired.body, "result"), "token"));
        const std::string pin = text_of(member(member(paired.body, "result"), "fingerprint"));
        return lan_post(port,
                        Record{{"kind", "hello"}, {"token", device}, {"machine", "kassa-2"},
                               {"info", Record{{"name", "Kassa 2"}, {"pending", 2}}}},
                        pin);
    });
    ASSERT_EQ(answer_of(calls).status, 200);
    const std::string text = report_of(*window, runner, "server_with_till");
    EXPECT_NE(text.find("   🟢 Kassa 2  127.0.0.1  — 0 san. əvvəl, gözləyən satış: 2\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(code), std::string::npos) << "the report names no join code";
}

}  // namespace
}  // namespace varokan::testing
