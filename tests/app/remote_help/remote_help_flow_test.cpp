// Remote help on the main window against a fake relay over TLS (tests/remote_help) with a
// real host, and the fake chat site: the user allows help from the side menu, the ID is shown,
// audited and sent to support once; requests are refused, accepted and refused by the
// countdown in the consent question, which shows the asker's own ID; the red bar stays while
// any session runs and its button ends them all; "⏹  Dayandır" refuses an open question and
// ends the host and its sessions. The audit rows are read from the database.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>

#include "app/lifecycle/lan_server_start.h"
#include "app/look/colors.h"
#include "app/screens/remote_help/consent_dialog.h"
#include "app/screens/remote_help/remote_help.h"
#include "app/screens/remote_help/remote_help_texts.h"
#include "app/screens/remote_help/remote_help_window.h"
#include "app/screens/remote_help/session_bar.h"
#include "app/screens/remote_help/window_remote_help.h"
#include "net/remote_help/desk_log.h"
#include "net/remote_help/test_pattern_grabber.h"
#include "store/data_store.h"
#include "app/screens/receipt/whatsapp.h"
#include "store/editions.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_platform.h"
#include "tests/app/fake_till.h"
#include "tests/app/support_chat/fake_chat_site.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/remote_help/fake_desk_relay.h"
#include "ui/button.h"
#include "ui/window_exists.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using Base = varokan::testing::ShellFixture<varokan::testing::ViewsWindow>;
using remote_help::Chan;
using remote_help::DeskHost;

constexpr const char* kOperatorKey = "rh-test-operator-key-0123456789";
constexpr const char* kHostId = "123456789";

// The viewer's end of one joined session: reads every message, acknowledges each picture
// and notes the kinds that came.
class ViewerStub {
  public:
    explicit ViewerStub(std::shared_ptr<Chan> ch) : ch_(std::move(ch)) {
        reader_ = std::thread([this] {
            try {
                for (;;) {
                    auto [kind, data] = ch_->recv();
                    {
                        std::lock_guard<std::mutex> lock(m_);
                        kinds_ += static_cast<char>(kind);
                    }
                    if (kind == 'E') ch_->send('A');
                    if (kind == 'X') return;
                }
            } catch (...) {
            }
        });
    }
    ~ViewerStub() {
        ch_->close();
        reader_.join();
    }
    bool saw(char kind) {
        std::lock_guard<std::mutex> lock(m_);
        return kinds_.find(kind) != std::string::npos;
    }
    void send(char kind, const std::string& data = {}) { ch_->send(kind, data); }
    // The viewer goes away without a word.
    void leave() { ch_->close(); }

  private:
    std::shared_ptr<Chan> ch_;
    std::thread reader_;
    std::mutex m_;
    std::string kinds_;
};

class RemoteHelpFlow : public Base {
  protected:
    RemoteHelpFlow() : Base("1100x760") {}
    void SetUp() override {
        Base::SetUp();
        site.use();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        window->set_net_services(std::make_unique<LanServerServices>(*window));
        open_own_store();
        window->settings = Record{{"business_name", "Ləzzət Kafe"}};
        install(ConsentDialog::START_LEFT);
    }
    void TearDown() override {
        viewers.clear();
        Base::TearDown();
        remote_help::set_desk_log_dir({});
    }
    // Remote help on the window with the fake relay at `endpoint` (the fake's by default).
    void install(int consent_seconds, int port = 0) {
        RemoteHelpHost h = window_remote_help_host(*window);
        h.consent_seconds = consent_seconds;
        h.make_host = [this, port](const std::string& name, DeskHost::Callbacks cb) {
            ++hosts_made;
            remote_help::set_desk_log_dir(dir.path());
            remote_help::DeskHostConfig config;
            config.relay.endpoints = {{"127.0.0.1", port ? port : relay.port()}};
            config.relay.server_name = "localhost";
            config.relay.connect_limit_ms = 3000;
            config.operator_key = kOperatorKey;
            config.data_dir = dir.path();
            config.installation_secret = "00ff00ff00ff00ff";
            config.first_pause_ms = 200;
            remote_help::HostSessionTools tools;
            tools.make_grabber = [] { return std::make_unique<remote_help::TestPatternGrabber>(); };
            tools.pass_seconds = 0.2;
            return std::make_unique<DeskHost>(config, name, std::move(cb), true, tools);
        };
        window->set_remote_help(std::make_unique<RemoteHelp>(std::move(h)));
    }
    RemoteHelp& help() { return window->remote_help(); }
    bool wait(const std::function<bool()>& done, int ms = 10000) { return run_until(done, ms, 5); }
    static ui::Button* button(ui::Widget* under, const std::string& text) {
        for (auto* b : varokan::testing::widgets_under<ui::Button>(under))
            if (text_of(b->cget("text")) == text) return b;
        return nullptr;
    }
    void press(ui::Widget* under, const std::string& text) {
        ui::Button* b = button(under, text);
        ASSERT_NE(b, nullptr) << text;
        b->invoke();
        loop::settle();
    }
    // Opens the window from the side menu's action and lets the host register.
    void allow() {
        window->_remote_help();
        loop::settle();
        ASSERT_NE(help().window(), nullptr);
        press(help().window(), "✓  İcazə ver");
        ASSERT_TRUE(wait([&] { return help().id() == kHostId; }));
    }
    // The relay hands the host a request of `name` from `from`, with the operators' tag.
    void request(const std::string& sid, const std::string& from, const std::string& name, bool tagged = true) {
        relay.control()->send_json({{"ev", "request"},
                                    {"sid", sid},
                                    {"from", from},
                                    {"name", tagged ? name + "#" + remote_help::desk_op_tag(kOperatorKey, kHostId)
                                                    : name}});
    }
    ConsentDialog* question(size_t n = 1) {
        if (!wait([&] { return help().questions().size() >= n; })) return nullptr;
        return help().questions().back();
    }
    bool denied(const std::string& sid) {
        for (const auto& l : relay.lines_of("deny"))
            if (l.value("sid", "") == sid) return true;
        return false;
    }
    bool joined(const std::string& sid) {
        for (const auto& l : relay.lines_of("join"))
            if (l.value("sid", "") == sid) return true;
        return false;
    }
    // Accepts the open question and keeps a viewer on its session.
    ViewerStub& accept_next(size_t sessions_before) {
        ConsentDialog* q = question();
        EXPECT_NE(q, nullptr);
        if (q) press(q, "✓  Qəbul et");
        EXPECT_TRUE(relay.wait_joined(sessions_before + 1));
        viewers.push_back(std::make_unique<ViewerStub>(relay.joined_all().at(sessions_before)));
        return *viewers.back();
    }
    std::vector<std::string> audit_rows() {
        std::vector<std::string> out;
        auto& db = dynamic_cast<DataStore&>(*window->shop_store());
        for (const Record& v : db.conn().column(
                 "SELECT details FROM audit_log WHERE action = 'Uzaqdan kömək' ORDER BY rowid"))
            out.push_back(text_of(v));
        return out;
    }
    std::string bar_text() {
        SessionBar* bar = help().bar();
        if (!bar) return "";
        for (const std::string& t : varokan::testing::texts_under(bar))
            if (t.rfind("🔴", 0) == 0) return t;
        return "?";
    }

    varokan::testing_chat::FakeChatSite site;
    varokan::testing_desk::FakeDeskRelay relay;
    varokan::testing::FakeDialogs* dialogs = nullptr;
    std::vector<std::unique_ptr<ViewerStub>> viewers;
    std::atomic<int> hosts_made{0};
};

TEST_F(RemoteHelpFlow, AllowingShowsTheIdAuditsItAndSendsItToSupportOnce) {
    // The side menu's "🖥  Qoşul".
    std::ofstream(dir.path() / "network.json") << Record{{"admin_layout", ""}}.dump();
    window->shell_choice()._lay_cache.reset();
    window->_rebuild_shell();
    loop::settle();
    ASSERT_NE(window->sidebar, nullptr);
    press(window->sidebar, "🖥  Qoşul");
    RemoteHelpWindow* win = help().window();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(text_of(win->status()->cget("text")), RemoteHelpWindow::READY_TEXT);
    EXPECT_NE(button(win, "Bağla"), nullptr);
    press(win, "✓  İcazə ver");
    ASSERT_TRUE(wait([&] { return help().id() == kHostId; }));
    loop::settle();
    EXPECT_EQ(text_of(win->id_label()->cget("text")), "123 456 789");
    EXPECT_EQ(text_of(win->status()->cget("text")), "✓ Uzaqdan kömək açıqdır. Sizin ID:");
    EXPECT_NE(button(win, "💬  WhatsApp-a göndər"), nullptr);
    EXPECT_NE(button(win, "⏹  Dayandır"), nullptr);
    EXPECT_EQ(button(win, "✓  İcazə ver"), nullptr);
    EXPECT_EQ(relay.lines_of("host").at(0).value("name", ""), "Ləzzət Kafe");
    ASSERT_TRUE(wait([&] { return help().sent_id() == kHostId; }));
    loop::settle();
    EXPECT_EQ(text_of(win->note()->cget("text")), "✓ ID Varokan-ya göndərildi. Qoşulanda ekranda «Qəbul et» basın.");
    const auto sends = site.hits_of("send");
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(text_of(sends[0].request["text"]),
              "🖥 Uzaqdan kömək istəyi — VR ID: 123 456 789 (Market " + app_version("market") + ")");
    EXPECT_EQ(text_of(sends[0].request["author"]), "Aysel Quliyeva");
    loop::screenshot("remote_help_window_open", win->path());

    // Closed and opened again: the ID in force shows, and nothing goes to support again.
    win->destroy();
    loop::settle();
    window->_remote_help();
    loop::run_for(RemoteHelp::REOPEN_READY_MS + 100);
    win = help().window();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(text_of(win->id_label()->cget("text")), "123 456 789");
    EXPECT_EQ(text_of(win->note()->cget("text")), "Qoşulanda ekranda «Qəbul et» basın.");
    // A second call brings the same window forward.
    window->_remote_help();
    loop::settle();
    EXPECT_EQ(help().window(), win);
    loop::run_for(400);
    EXPECT_EQ(site.hits_of("send").size(), 1u);
    EXPECT_EQ(audit_rows(), std::vector<std::string>{"icazə verildi • ID 123456789"});
}

TEST_F(RemoteHelpFlow, AFailedChatSaysSoAndTheNextOpeningSendsAgain) {
    site.raw(500, "oops", "text/plain");
    allow();
    RemoteHelpWindow* win = help().window();
    ASSERT_TRUE(wait([&] { return text_of(win->note()->cget("text")).rfind("ID avtomatik getmədi", 0) == 0; }));
    EXPECT_EQ(help().sent_id(), "");
    EXPECT_EQ(text_of(win->note()->cget("text_color")), COLOR_AMBER);
    site.raw(0, "");
    win->destroy();
    window->_remote_help();
    ASSERT_TRUE(wait([&] { return help().sent_id() == kHostId; }));
    EXPECT_EQ(site.hits_of("send").size(), 2u);
    EXPECT_EQ(audit_rows(), (std::vector<std::string>{"icazə verildi • ID 123456789", "icazə verildi • ID 123456789"}));
}

TEST_F(RemoteHelpFlow, TheWindowTakesTheKeyboardSoEscapeClosesIt) {
    window->_remote_help();
    loop::settle();
    RemoteHelpWindow* win = help().window();
    ASSERT_NE(win, nullptr);
    const std::string path = win->path();
    ASSERT_TRUE(wait([&] { return ui::Tk::get().call({"focus"}).rfind(path, 0) == 0; }));
    ui::Tk::get().call({"event", "generate", ui::Tk::get().call({"focus"}), "<Escape>"});
    ASSERT_TRUE(wait([&] { return !ui::window_exists(path); }));
}

TEST_F(RemoteHelpFlow, AllowingAgainWhileTheHostStillConnectsKeepsThatHost) {
    // A relay that is not there: the host keeps trying.
    const int closed_port = [] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return static_cast<int>(ntohs(a.sin_port));
    }();
    install(ConsentDialog::START_LEFT, closed_port);
    window->_remote_help();
    loop::settle();
    press(help().window(), "✓  İcazə ver");
    DeskHost* first = help().host();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(wait([&] {
        return text_of(help().window()->status()->cget("text")).rfind("Serverlə əlaqə yoxdur — ", 0) == 0;
    }));
    EXPECT_EQ(text_of(help().window()->status()->cget("text_color")), COLOR_AMBER);
    help().window()->destroy();
    loop::settle();
    window->_remote_help();
    loop::settle();
    RemoteHelpWindow* again = help().window();
    ASSERT_NE(again, nullptr);
    // The window opened again shows the host's progress and offers no second host.
    EXPECT_EQ(text_of(button(again, "✓  İcazə ver")->cget("state")), "disabled");
    press(again, "✓  İcazə ver");
    EXPECT_EQ(help().host(), first);
    EXPECT_EQ(hosts_made.load(), 1);
    window->remote_help().stop();
    EXPECT_EQ(help().host(), nullptr);
    EXPECT_EQ(audit_rows(), std::vector<std::string>{"dayandırıldı"});
}

TEST_F(RemoteHelpFlow, RequestsAreRefusedAcceptedAndShowTheAskersOwnId) {
    allow();
    // Without the operators' tag: refused by the host, nobody asked.
    request("s0", "555000111", "Kimsə", false);
    ASSERT_TRUE(wait([&] { return denied("s0"); }));
    loop::run_for(100);
    EXPECT_TRUE(help().questions().empty());

    request("s1", "111222333", "Operator A");
    ConsentDialog* q = question();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->title(), "Qoşulma sorğusu");
    EXPECT_TRUE(varokan::testing::shows_text(q, "Operator A"));
    EXPECT_TRUE(varokan::testing::shows_text(q, "Sorğu göndərən ID: 111 222 333\n(zəng edən şəxslə yoxlayın)"));
    EXPECT_EQ(text_of(q->countdown()->cget("text")), "54 saniyə sonra avtomatik rədd ediləcək");
    EXPECT_EQ(text_of(q->attribute("-topmost")), "1");
    loop::screenshot("remote_help_consent", "");
    press(q, "✖  Rədd et");
    ASSERT_TRUE(wait([&] { return denied("s1"); }));
    EXPECT_FALSE(joined("s1"));
    EXPECT_TRUE(help().questions().empty());

    request("s2", "444555666", "Elvin");
    ConsentDialog* q2 = question();
    ASSERT_NE(q2, nullptr);
    // Pressed twice: one answer, one row.
    ui::Button* yes = button(q2, "✓  Qəbul et");
    ASSERT_NE(yes, nullptr);
    yes->invoke();
    yes->invoke();
    ASSERT_TRUE(relay.wait_joined(1));
    viewers.push_back(std::make_unique<ViewerStub>(relay.joined_all().at(0)));
    ASSERT_TRUE(wait([&] { return viewers[0]->saw('F') && help().bar() != nullptr; }));
    EXPECT_EQ(bar_text(), "🔴  Uzaqdan qoşulub: Elvin");
    EXPECT_EQ(relay.lines_of("join").size(), 1u);
    EXPECT_FALSE(denied("s2"));
    EXPECT_EQ(audit_rows(), (std::vector<std::string>{"icazə verildi • ID 123456789", "qoşulma rədd edildi • Operator A",
                                                      "qoşulma qəbul edildi • Elvin"}));
}

TEST_F(RemoteHelpFlow, TheCountdownRefusesByItselfAndClosingRefusesToo) {
    install(3);
    allow();
    request("s1", "111222333", "");
    ConsentDialog* q = question();
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(varokan::testing::shows_text(q, "Varokan"));  // a request without a name
    EXPECT_EQ(text_of(q->countdown()->cget("text")), "2 saniyə sonra avtomatik rədd ediləcək");
    ASSERT_TRUE(wait([&] { return text_of(q->countdown()->cget("text"))[0] == '1'; }, 2500));
    ASSERT_TRUE(wait([&] { return denied("s1"); }, 4000));
    EXPECT_TRUE(help().questions().empty());

    request("s2", "111222333", "Rauf");
    ConsentDialog* q2 = question();
    ASSERT_NE(q2, nullptr);
    // The title bar's close button.
    ui::Tk::get().call({"eval", ui::Tk::get().call({"wm", "protocol", q2->path(), "WM_DELETE_WINDOW"})});
    ASSERT_TRUE(wait([&] { return denied("s2"); }));
    EXPECT_FALSE(joined("s1"));
    EXPECT_FALSE(joined("s2"));
    EXPECT_EQ(audit_rows(), (std::vector<std::string>{"icazə verildi • ID 123456789", "qoşulma rədd edildi • ",
                                                      "qoşulma rədd edildi • Rauf"}));
}

TEST_F(RemoteHelpFlow, TheBarStaysWhileAnySessionRunsAndItsButtonEndsThemAll) {
    allow();
    request("s1", "111222333", "Elvin");
    ViewerStub& first = accept_next(0);
    request("s2", "444555666", "Rauf");
    ViewerStub& second = accept_next(1);
    ASSERT_TRUE(wait([&] { return help().host()->live_sessions() == 2 && bar_text() == "🔴  Uzaqdan qoşulub: Rauf"; }));
    loop::screenshot("remote_help_bar_two_sessions", "");

    // The first viewer goes away: its session ends, the other still runs, the bar stays.
    first.leave();
    ASSERT_TRUE(wait([&] { return help().host()->session_count() == 1; }));
    loop::run_for(300);
    EXPECT_EQ(bar_text(), "🔴  Uzaqdan qoşulub: Rauf");

    // The bar's button ends the other one; the host stays.
    ASSERT_NE(help().bar(), nullptr);
    press(help().bar(), "⏹  Sessiyanı bitir");
    EXPECT_EQ(help().bar(), nullptr);
    ASSERT_TRUE(wait([&] { return second.saw('X'); }));
    ASSERT_TRUE(wait([&] { return help().host()->session_count() == 0; }));
    loop::run_for(300);
    EXPECT_EQ(help().bar(), nullptr);  // the late end report changes nothing
    // The host stays: a new request is asked again.
    ASSERT_NE(help().host(), nullptr);
    EXPECT_EQ(help().id(), kHostId);
    request("s3", "111222333", "Elvin");
    accept_next(2);
    ASSERT_TRUE(wait([&] { return bar_text() == "🔴  Uzaqdan qoşulub: Elvin"; }));
}

TEST_F(RemoteHelpFlow, StoppingRefusesTheOpenQuestionAndEndsTheHostAndItsSessions) {
    allow();
    request("s1", "111222333", "Elvin");
    ViewerStub& viewer = accept_next(0);
    ASSERT_TRUE(wait([&] { return help().bar() != nullptr; }));
    request("s2", "444555666", "Rauf");
    ConsentDialog* q = question();
    ASSERT_NE(q, nullptr);
    RemoteHelpWindow* win = help().window();
    ASSERT_NE(win, nullptr);
    press(win, "⏹  Dayandır");
    EXPECT_EQ(help().host(), nullptr);
    EXPECT_EQ(help().id(), "");
    EXPECT_EQ(help().bar(), nullptr);
    EXPECT_TRUE(help().questions().empty());
    EXPECT_EQ(text_of(win->status()->cget("text")), "✓ Uzaqdan kömək dayandırıldı. Heç kim qoşula bilməz.");
    ASSERT_TRUE(wait([&] { return denied("s2") && viewer.saw('X'); }));
    EXPECT_FALSE(joined("s2"));
    ASSERT_TRUE(wait([&] { return help().window() == nullptr; }, 3000));  // closed after 900 ms
    EXPECT_EQ(audit_rows(), (std::vector<std::string>{"icazə verildi • ID 123456789", "qoşulma qəbul edildi • Elvin",
                                                      "qoşulma rədd edildi • Rauf", "dayandırıldı"}));
    // A request the stopped host still had on its way reaches nobody.
    loop::run_for(300);
    EXPECT_TRUE(help().questions().empty());
    EXPECT_EQ(help().bar(), nullptr);
}

TEST_F(RemoteHelpFlow, WhatsAppCarriesTheIdToSupportsNumber) {
    varokan::testing::FakePlatform os;
    window->set_os(os.bundle());
    set_maker_contact({"012 345 67 89", ""});
    allow();
    press(help().window(), "💬  WhatsApp-a göndər");
    set_maker_contact({});
    ASSERT_EQ(os.browser.opened.size(), 1u);
    const std::string message = remote_help_texts::wa_text("Ləzzət Kafe", kHostId, "Market " + app_version("market"));
    EXPECT_NE(os.browser.opened[0].find("994123456789"), std::string::npos) << os.browser.opened[0];
    EXPECT_NE(os.browser.opened[0].find("text=" + url_query_encode(message, "/")), std::string::npos)
        << os.browser.opened[0];
    // Without a support number nothing opens and the user is told.
    press(help().window(), "💬  WhatsApp-a göndər");
    EXPECT_EQ(os.browser.opened.size(), 1u);
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back().rfind("warning|Uzaqdan kömək|Dəstəyin WhatsApp nömrəsi", 0), 0u);
}

TEST_F(RemoteHelpFlow, ACashierCannotSwitchItOnButAnsweringIsForWhoeverSits) {
    window->set_signed_in_user(Record{{"username", "kassa1"}, {"role", "Kassir"}, {"full_name", "Nigar"}});
    window->_remote_help();
    loop::settle();
    press(help().window(), "✓  İcazə ver");
    EXPECT_EQ(help().host(), nullptr);
    EXPECT_EQ(hosts_made.load(), 0);
    EXPECT_EQ(dialogs->messages,
              std::vector<std::string>{"error|Uzaqdan kömək|Uzaqdan köməyə yalnız administrator icazə verə bilər."});
    EXPECT_TRUE(relay.lines().empty());
}

TEST_F(RemoteHelpFlow, AReceivedFileIsNoticedAndTheProgramsEndEndsTheSession) {
    varokan::testing::FakeTill& till = varokan::testing::install_fake_till(*window);
    const std::string home_before = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", dir.path().c_str(), 1);
    allow();
    request("s1", "111222333", "Elvin");
    ViewerStub& viewer = accept_next(0);
    viewer.send('f', R"({"name": "qaimə.txt", "rel": "qaimə.txt", "size": 3, "paste": false})");
    viewer.send('d', "abc");
    viewer.send('e');
    const bool noticed = wait([&] { return !till.flashes.empty(); });
    ::setenv("HOME", home_before.c_str(), 1);
    ASSERT_TRUE(noticed);
    EXPECT_EQ(till.flashes[0], "📁 Fayl gəldi: qaimə.txt|" + COLOR_EMERALD);
    // The end of the program (the window's remote help ends): the session ends with it.
    window->set_remote_help(nullptr);
    EXPECT_TRUE(wait([&] { return viewer.saw('X'); }, 3000));
}

}  // namespace
}  // namespace varokan::app
