// The network page of the settings window on a real server window, with real LAN servers
// of other shops on 127.0.0.1: the server's join code and a new one (paired tills go on),
// connection tests that run off the window thread, saving a role (tested, asked, written,
// the program ended), the refusals over a damaged network file and of a till with offline
// sales waiting, and the other stores' list and their stock in the product list's window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/kits/settings_kit.h"
#include "app/lifecycle/lan_server_start.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/branch_stock/branch_stock_dialog.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/settings/network/branch_card.h"
#include "app/screens/settings/network/network_links.h"
#include "app/screens/settings/network/network_page.h"
#include "app/screens/settings/settings_screen.h"
#include "net/branch_peers.h"
#include "net/filial/branch_config.h"
#include "net/client_store.h"
#include "net/lan_server.h"
#include "net/network_config.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_client.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/lan_client_calls.h"
#include "tests/app/lan_server_window.h"
#include "tests/app/loopback_shop.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

// The texts of every label inside `root`, in building order.
void label_texts(ui::Widget* root, std::vector<std::string>& out) {
    // The root's own text counts too, and a parent's text comes before those of its children.
    if (auto* l = dynamic_cast<ui::Label*>(root)) out.push_back(text_of(l->cget("text")));
    for (const auto& child : root->children()) label_texts(child.get(), out);
}

// Matches a part of one label's text; words split over two labels are not found. An empty part
// matches as soon as there is one label, so callers must not pass a text that may be empty.
bool has_text(ui::Widget* root, const std::string& part) {
    std::vector<std::string> all;
    label_texts(root, all);
    for (const std::string& t : all)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// Scrolls every scrollable part inside `root` to its end (the page body to its last card).
void scroll_to_end(ui::Widget* root) {
    // The walk goes on below a scrollable part it has moved, so nested ones reach their end as
    // well.
    if (auto* s = dynamic_cast<ui::ScrollableFrame*>(root)) s->scroll_to(1.0);
    for (const auto& child : root->children()) scroll_to_end(child.get());
}

// The network file exactly as it stands, so that tests can show a refused save left it unchanged
// to the letter. A missing file reads as an empty string.
std::string file_text() {
    std::ifstream in(net::config_path());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds the settings screen itself, in a frame of its own, instead of navigating the main window
// to it. Ending the program is replaced by a counter, so a save that would close the program can
// be checked from inside the test.
class NetworkPageWindow : public testing::LanServerWindow {
  protected:
    void SetUp() override {
        LanServerWindow::SetUp();
        window->geometry("1280x900");
        dialogs = &testing::install_fake_dialogs(*window);
        // The links are shared by the whole process and this one captures the fixture, so TearDown
        // has to put them back.
        network_page_links().close_program = [this] { ++closed; };
    }
    // The screen goes first because its widgets belong to the window that the base class takes
    // down. The links are emptied so that no later test calls into a fixture that is gone.
    void TearDown() override {
        screen.reset();
        network_page_links() = {};
        LanServerWindow::TearDown();
    }
    // The role is read at each call: a test that changes it must do so before open_page, which
    // signs in again.
    void sign_in() { window->set_signed_in_user(Record{{"username", "admin1"}, {"role", role}}); }
    std::string role = "Admin";
    // Can be called again within a test: it signs in with the current role, empties the frame and
    // builds a new screen on the network page. A page reference from an earlier call must not be
    // used afterwards, since its widgets are destroyed here.
    NetworkPage& open_page() {
        sign_in();
        // The old screen is released before its widgets are destroyed below and before a new one
        // is built in the same frame.
        screen.reset();
        if (!host) {
            host = window->make<ui::Frame>(Record{{"corner_radius", 0}});
            host->pack(Record{{"fill", "both"}, {"expand", true}});
            host->columnconfigure(0, Record{{"weight", 1}});
            host->rowconfigure(0, Record{{"weight", 1}});
        }
        while (!host->children().empty()) host->children().back()->destroy();
        screen = std::make_unique<SettingsScreen>(*window);
        screen->build(host);
        screen->_set_open("network");
        loop::settle();
        auto* page = dynamic_cast<NetworkPage*>(screen->page());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // The settings window's message for the save, which is separate from the page's own message
    // read by msg_text; a refusal may put a short text here and a longer one there. Empty if no
    // label stands in that place.
    std::string save_line() {
        auto* l = dynamic_cast<ui::Label*>(screen->kit()->_set_msg.page);
        return l ? text_of(l->cget("text")) : "";
    }
    // Calls the kit's save directly. For the client role the connection test is still running when
    // this returns, so the caller has to wait until page.testing() turns false before it reads the
    // outcome.
    void press_save() {
        screen->kit()->_set_save();
        loop::settle();
    }
    // Reads the journal table by SQL, which needs the window's store to be a DataStore; use it in
    // the tests where this computer holds its own database. The action must match exactly, and
    // each row carries nothing but its details.
    Records audit(const std::string& action) {
        auto* db = dynamic_cast<DataStore*>(window->shop_store());
        Records out;
        for (const Record& r : db->conn().query("SELECT details FROM audit_log WHERE action = ?", {action}))
            out.push_back(r);
        return out;
    }
    // The role is written before the store opens, so the page starts from a known saved role and
    // later checks can tell whether a save changed it.
    void open_standalone() {
        net::save_config(Record{{"role", "standalone"}});
        open_own_store();
    }
    std::string msg_text(NetworkPage& page) { return text_of(page.msg->cget("text")); }
    // The program started again: a new window whose store opens by the role in the file.
    void restart() {
        // The screen and the frame belong to the window about to be replaced. Setting host to null
        // makes the next open_page build a new frame instead of using the old pointer.
        screen.reset();
        host = nullptr;
        // A server still running would hold its port against the one the new window may start.
        window->net_services()._stop_server();
        make_window("market");
        auto services = std::make_unique<LanServerServices>(*window);
        // The pointer is taken before ownership passes to the window; tests look at the server
        // through it.
        lan = services.get();
        window->set_net_services(std::move(services));
        // The fakes are installed per window, so the new one needs its own. Messages and questions
        // gathered before the restart are no longer reached through this pointer.
        dialogs = &testing::install_fake_dialogs(*window);
        window->replace_store(window->_open_store("market"));
    }

    testing::FakeDialogs* dialogs = nullptr;
    std::unique_ptr<SettingsScreen> screen;
    ui::Frame* host = nullptr;
    // How many times the page asked for the program to end.
    int closed = 0;
};

// One till pairs with the old code before the page replaces it. Afterwards three calls separate
// the two kinds of secret: the join code serves new pairings and is replaced, while the device
// token handed out at pairing stays valid.
TEST_F(NetworkPageWindow, ANewJoinCodeServesNewPairingsWhileTillsPairedBeforeGoOn) {
    const int port = serve_on_free_port();
    const std::string old_code = join_code();
    // The post blocks until the server replies, so it is made away from the window's thread and
    // answer_of collects the result.
    auto first = testing::off_window([port, old_code] {
        return testing::lan_post(port, Record{{"kind", "pair"}, {"code", old_code}, {"machine", "kassa-1"}});
    });
    const testing::LanReply paired = answer_of(first);
    ASSERT_EQ(paired.status, 200);
    // From here on the till identifies itself with this token, not with the code, and passes the
    // fingerprint along with its later call.
    const std::string device = text_of(paired.body["result"]["token"]);
    const std::string pin = text_of(paired.body["result"]["fingerprint"]);

    NetworkPage& page = open_page();
    EXPECT_EQ(page.role_btn->get(), "Server (baza burada)");
    EXPECT_TRUE(has_text(page.bx, old_code));
    ASSERT_NE(page.status, nullptr);
    EXPECT_NE(page.diag_btn, nullptr) << "the server's card opens the network diagnosis";
    loop::screenshot("network_page_server");

    page.new_token();
    const std::string new_code = join_code();
    // The length is settled before the searches below, because an empty code would be found in any
    // text.
    ASSERT_EQ(new_code.size(), 6u);
    EXPECT_NE(new_code, old_code);
    EXPECT_TRUE(has_text(page.bx, new_code));
    EXPECT_NE(msg_text(page).find("Qoşulmuş kassalar işləməyə davam edir"), std::string::npos);
    const Records rows = audit("Birləşmə kodu");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(text_of(rows[0]["details"]).find(new_code), std::string::npos) << "no code in the journal";

    // Replies keep the order of the calls: index 0 is the paired till using its token, 1 is a new
    // machine with the old code (403), 2 is the same machine with the new code (200).
    auto after = testing::off_window([port, old_code, new_code, device, pin] {
        std::vector<testing::LanReply> out;
        out.push_back(testing::lan_post(port, Record{{"token", device}, {"kind", "attr"}, {"name", "mode"}}, pin));
        out.push_back(testing::lan_post(port, Record{{"kind", "pair"}, {"code", old_code}, {"machine", "kassa-2"}}));
        out.push_back(testing::lan_post(port, Record{{"kind", "pair"}, {"code", new_code}, {"machine", "kassa-2"}}));
        return out;
    });
    const auto replies = answer_of(after);
    EXPECT_EQ(replies[0].status, 200) << "the till paired with the old code goes on";
    EXPECT_EQ(text_of(replies[0].body["result"]), "market");
    EXPECT_EQ(replies[1].status, 403);
    EXPECT_EQ(replies[2].status, 200);
    loop::settle();
    // Drawn again by hand so that the status takes in the till's latest calls without waiting for
    // a refresh.
    page.render();
    EXPECT_TRUE(has_text(page.status, "Qoşulan kompüterlər: 127.0.0.1 — "));
    loop::screenshot("network_page_new_code");
}

// Runs the test twice against a live shop, first with a wrong code and then with the right one,
// and compares message, colour and button state each time.
TEST_F(NetworkPageWindow, TheConnectionTestRunsOffTheWindowWithItsButtonWaiting) {
    testing::LoopbackShop shop(dir.path() / "shop2");
    open_standalone();
    NetworkPage& page = open_page();
    page.choose_role("Müştəri (kassa / ofis)");
    // The address, port and code fields come with the client role, so they are there to fill in
    // after choose_role.
    ASSERT_NE(page.fields.host, nullptr);
    EXPECT_EQ(page.fields.port->get(), "8765");
    page.fields.host->insert("0", "127.0.0.1");
    // The field starts with 8765, and text inserted at 0 goes in front of it: without the erase,
    // port 50000 would become 500008765.
    page.fields.port->erase("0");
    page.fields.port->insert("0", std::to_string(shop.port()));
    page.fields.token->insert("0", "000000");
    page.check();
    // Read straight after check() with no event loop run between, which shows that the call
    // returned while the connection test was still under way.
    EXPECT_EQ(page.check_btn->cget("state"), "disabled");
    EXPECT_EQ(msg_text(page), "Yoxlanılır…");
    ASSERT_TRUE(run_until([&] { return !page.testing(); }, 10000));
    EXPECT_EQ(msg_text(page), "Birləşmə kodu səhvdir");
    EXPECT_EQ(page.msg->cget("text_color"), COLOR_RED);
    EXPECT_EQ(page.check_btn->cget("state"), "normal");
    page.fields.token->erase("0");
    page.fields.token->insert("0", testing::LoopbackShop::JOIN);
    page.check();
    ASSERT_TRUE(run_until([&] { return !page.testing(); }, 10000));
    EXPECT_EQ(msg_text(page).rfind("✓ Qoşuldu", 0), 0u) << msg_text(page);
    EXPECT_EQ(page.msg->cget("text_color"), COLOR_EMERALD);
    EXPECT_EQ(net::cfg_text(net::load_config(), "role"), "standalone") << "a test saves nothing";
    loop::screenshot("network_page_client_checked");
}

// Goes through a save with nothing changed, choices that are not saved, a real change of role, and
// the next start under that role.
TEST_F(NetworkPageWindow, SavingARoleWritesItAuditsItAndEndsTheProgramOnlyWhenItChanged) {
    open_standalone();
    NetworkPage& page = open_page();
    press_save();
    EXPECT_EQ(closed, 0) << "nothing changed: nothing done";
    page.choose_role("Server (baza burada)");
    EXPECT_TRUE(has_text(page.bx, "«Yadda saxla» basandan sonra proqram yenidən açılır"));
    page.choose_role("Tək kompüter");
    EXPECT_EQ(net::cfg_text(net::load_config(), "role"), "standalone") << "choosing writes nothing";
    page.choose_role("Server (baza burada)");
    // Written after the page was opened, as another part of the program might do. A save that
    // wrote back a copy read at opening would lose this entry.
    net::set_config_value("branch_peers", Record::array({{{"name", "Gəncə"}, {"host", "100.64.0.2"}, {"port", 8765}}}));
    press_save();
    EXPECT_EQ(save_line(), "✓ Yadda saxlanıldı");
    const Record cfg = net::load_config();
    EXPECT_EQ(cfg["role"], "server");
    EXPECT_EQ(cfg["branch_peers"].size(), 1u) << "what others wrote meanwhile stays";
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_NE(dialogs->messages.back().find("Proqram bağlanır — yenidən açın."), std::string::npos);
    EXPECT_EQ(closed, 1);
    const Records rows = audit("Şəbəkə rejimi");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["details"], "Server (baza burada)");

    // A port free on this machine goes into the file, so the server started after the restart does
    // not meet one already in use.
    net::set_config_value("port", testing::free_tcp_port());
    restart();
    ASSERT_TRUE(run_until([&] { return lan->server() != nullptr; })) << "the role is taken at the next start";
    EXPECT_EQ(open_page().role_btn->get(), "Server (baza burada)");
}

// Three saves of the same choice: no server at the port, a server found but the question declined,
// and the question accepted. Only the last may change the role and end the program.
TEST_F(NetworkPageWindow, BecomingAClientIsTestedInTheBackgroundAskedAndThenWritten) {
    testing::LoopbackShop shop(dir.path() / "shop2");
    open_standalone();
    NetworkPage& page = open_page();
    page.choose_role("Müştəri (kassa / ofis)");
    page.fields.host->insert("0", "127.0.0.1");
    page.fields.port->erase("0");
    // A port that was free a moment ago has no server behind it, so this first test finds nobody.
    page.fields.port->insert("0", std::to_string(testing::free_tcp_port()));
    page.fields.token->insert("0", testing::LoopbackShop::JOIN);
    const std::string before = file_text();
    press_save();
    EXPECT_EQ(save_line(), "Yoxlanılır…");
    ASSERT_TRUE(run_until([&] { return !page.testing(); }, 10000));
    EXPECT_EQ(save_line().rfind("✗ Server tapılmadı", 0), 0u) << save_line();
    EXPECT_EQ(file_text(), before);
    EXPECT_TRUE(dialogs->questions.empty()) << "no question about a server that did not answer";

    page.fields.port->erase("0");
    page.fields.port->insert("0", std::to_string(shop.port()));
    // The answer is queued before the save because the question comes up while the test waits for
    // the background check to finish.
    dialogs->answers.push_back(false);
    press_save();
    ASSERT_TRUE(run_until([&] { return !page.testing(); }, 10000));
    EXPECT_EQ(save_line(), "✗ Ləğv edildi");
    EXPECT_EQ(net::cfg_text(net::load_config(), "role"), "standalone");

    dialogs->answers.push_back(true);
    press_save();
    ASSERT_TRUE(run_until([&] { return !page.testing(); }, 10000));
    loop::settle();
    // Two in all, the declined one and the accepted one; the attempt that found no server asked
    // nothing.
    ASSERT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(dialogs->questions.back().rfind("Müştəri rejimi|", 0), 0u);
    const Record cfg = net::load_config();
    EXPECT_EQ(cfg["role"], "client");
    EXPECT_EQ(cfg["port"], shop.port());
    EXPECT_EQ(cfg["multi"], false);
    const Record& pairing = member(member(cfg, "paired"), "127.0.0.1:" + std::to_string(shop.port()));
    EXPECT_FALSE(text_of(member(pairing, "fingerprint")).empty()) << "the test paired, and the pairing stays";
    EXPECT_EQ(closed, 1);

    restart();
    const net::ClientLink* link = net::client_link(window->shop_store());
    ASSERT_NE(link, nullptr) << "the computer starts again as the shop's till";
    EXPECT_EQ(link->port(), shop.port());
    EXPECT_FALSE(link->offline());
    EXPECT_EQ(lan->server(), nullptr);
}

// Tries both ways this page writes the file, saving a role and adding a store, and compares the
// file with the damaged text afterwards.
TEST_F(NetworkPageWindow, ADamagedNetworkFileIsShownAndNeverWrittenOver) {
    open_own_store();
    // Cut off inside a string, so it cannot be parsed even though a role can still be made out in
    // it.
    const std::string damaged = R"({"role": "client", "host": "192.168.1.)";
    std::ofstream(net::config_path(), std::ios::trunc) << damaged;
    NetworkPage& page = open_page();
    EXPECT_TRUE(has_text(host, "network.json zədəlidir"));
    page.choose_role("Server (baza burada)");
    press_save();
    EXPECT_EQ(save_line(), "✗ network.json zədəlidir");
    EXPECT_EQ(msg_text(page), net::DAMAGED_NETWORK_FILE);
    BranchCard* card = page.branch_card();
    card->name_e->insert("0", "Gəncə");
    card->host_e->insert("0", "127.0.0.1");
    // The message is read with no wait in between: the refusal comes at once, not at the end of a
    // connection test.
    card->do_add();
    EXPECT_EQ(text_of(card->msg->cget("text")), net::DAMAGED_NETWORK_FILE);
    EXPECT_EQ(file_text(), damaged);
    EXPECT_EQ(closed, 0);
    loop::screenshot("network_page_damaged_file");
}

// The branch card leads an administrator to the branch network over the relay, with its
// state; the others see no such row.
TEST_F(NetworkPageWindow, TheBranchCardOpensTheBranchNetworkForAnAdministrator) {
    open_own_store();
    std::vector<std::string> opened;
    // The tab asked for is noted down and nothing is opened, so the loop can press the button in
    // one case after another.
    network_page_links().branches = [&](const std::string& tab) { opened.push_back(tab); };
    struct Case {
        std::string role;
        Record cfg;
        std::string sub;  // empty: no row
    };
    // An administrator outside a network, an administrator in one, and a cashier. The second text
    // carries the network's own name, taken from the stored configuration.
    const Case cases[] = {
        {"Admin", Record::object(), "dəvət kodu ilə qoşulmaq və ya şəbəkə yaratmaq"},
        {"Admin", Record{{"gid", "12345678"}, {"key", "k"}, {"bid", "b1"}, {"main", "b1"}, {"name", "Şəbəkə"}},
         "qoşulub: Şəbəkə"},
        {"Kassir", Record::object(), ""},
    };
    for (const Case& c : cases) {
        // Configuration and role are both set before open_page, which signs in with the role and
        // builds the page anew for each case.
        filial::save_cfg(*window->shop_store(), c.cfg);
        role = c.role;
        NetworkPage& page = open_page();
        BranchCard* card = page.branch_card();
        EXPECT_EQ(has_text(host, "🏬  Filiallar (VPS) — sahibkar paneli"), !c.sub.empty()) << c.role;
        if (c.sub.empty()) {
            EXPECT_EQ(card->network_btn, nullptr);
            continue;
        }
        EXPECT_TRUE(has_text(host, c.sub));
        ASSERT_TRUE(card->network_btn);
        card->network_btn->invoke();
    }
    // One entry for each of the two administrator cases; the cashier's case adds none.
    EXPECT_EQ(opened, (std::vector<std::string>{"Ayarlar", "Ayarlar"}));
}

// The window runs on a fake till connection that reports unsent sales, so leaving the client role
// has to be refused before anything is written.
TEST_F(NetworkPageWindow, ATillWithOfflineSalesWaitingKeepsItsRole) {
    net::save_config(Record{{"role", "client"}, {"host", "127.0.0.1"}, {"port", 9}, {"token", "1"}, {"multi", false}});
    auto client = std::make_unique<testing::FakeClient>(net::RemoteTarget{"market", "127.0.0.1", 9, "1"});
    // The first number is the count that the refusal names: 3 gives "Göndərilməmiş 3 oflayn satış
    // var".
    client->pending = {3, 0};
    window->replace_store(std::move(client));
    NetworkPage& page = open_page();
    EXPECT_EQ(page.role_btn->get(), "Müştəri (kassa / ofis)");
    EXPECT_EQ(page.branch_card()->list, nullptr) << "a till's list lives on its server";
    EXPECT_TRUE(has_text(host, "Filial siyahısı server kompüterindədir"));
    page.choose_role("Server (baza burada)");
    EXPECT_EQ(page.token_btn, nullptr) << "a till offers no code of its own";
    const std::string before = file_text();
    press_save();
    EXPECT_EQ(save_line(), "✗ Göndərilməmiş 3 oflayn satış var");
    EXPECT_EQ(msg_text(page), unsent_sales_text(3));
    EXPECT_EQ(page.msg->cget("text_color"), COLOR_RED);
    EXPECT_EQ(file_text(), before);
    EXPECT_EQ(closed, 0);
    loop::screenshot("network_page_sales_waiting");
}

// Two other shops, each its own store behind its own LAN server on 127.0.0.1.
class BranchStock : public NetworkPageWindow {
  protected:
    // Both shops stock the same item under one barcode but with different amounts, so each answer
    // can be traced to its shop: 12 with a unit in the first, 3 with an empty unit in the second.
    void SetUp() override {
        NetworkPageWindow::SetUp();
        for (const char* name : {"ganja", "sumqayit"}) shops.push_back(std::make_unique<testing::LoopbackShop>(dir.path() / name));
        const struct {
            double stock;
            const char* unit;
        } milk[] = {{12, "ədəd"}, {3, ""}};
        for (size_t i = 0; i < shops.size(); ++i)
            shops[i]->with_store([&](DataStore& store) {
                Record p = testing::product("Süd 1 L", 2.35);
                p["barcode"] = "4760001000028";
                p["unit"] = milk[i].unit;
                // add_product gives the new item's id, which set_stock needs.
                testing::set_stock(store, store.add_product(p), milk[i].stock);
                // The stock was set after the item was added, so the store's product list is read
                // again to take it in.
                store.reload_products();
                return Record();
            });
    }
    // The shops stop before the base class takes down the window and the fixture under it, since
    // their stores lie in the fixture's directory.
    void TearDown() override {
        shops.clear();
        NetworkPageWindow::TearDown();
    }
    // Fills in the card's form, adds the store and tells whether the message begins with a tick.
    // The port is cleared here, but name, address and code are not: after a failed add the caller
    // must empty them, or a second "Gəncə" would give "GəncəGəncə".
    bool add(NetworkPage& page, const std::string& name, int port, const std::string& code) {
        BranchCard* card = page.branch_card();
        card->name_e->insert("0", name);
        card->host_e->insert("0", "127.0.0.1");
        card->port_e->erase("0");
        card->port_e->insert("0", std::to_string(port));
        card->code_e->insert("0", code);
        card->do_add();
        // Ends at once when the card refuses the form without a connection test. Running out of
        // time is not reported here; it shows as a message without the tick.
        run_until([&] { return !card->adding(); }, 10000);
        return text_of(card->msg->cget("text")).rfind("✓", 0) == 0;
    }
    std::vector<std::unique_ptr<testing::LoopbackShop>> shops;
};

// Follows the lookup through its whole life: switched on, one add refused for a wrong code, two
// stores added, both asked from the product window, one of them down, and one removed from the
// list. Each stage relies on the list and the fields left by the stage before.
TEST_F(BranchStock, StoresAddedByPairingAnswerInTheProductWindowAndOneDownSaysSo) {
    open_standalone();
    // Stored as off first, so that the toggle below is known to switch it on.
    window->_set_meta("branch_stock", "0");
    NetworkPage& page = open_page();
    BranchCard* card = page.branch_card();
    EXPECT_TRUE(has_text(card->list, "Hələ filial əlavə olunmayıb."));
    card->on_switch->toggle();
    EXPECT_EQ(text_of(window->_get_meta("branch_stock", "")), "1");
    EXPECT_EQ(audit("Filialların stoku").size(), 1u);

    EXPECT_FALSE(add(page, "Gəncə", shops[0]->port(), "111111"));
    EXPECT_EQ(text_of(card->msg->cget("text")), "Birləşmə kodu səhvdir");
    EXPECT_EQ(card->name_e->get(), "Gəncə") << "a failed test keeps what was typed";
    // A failed add leaves the form filled, so the three fields are emptied before the next try.
    card->name_e->erase("0");
    card->host_e->erase("0");
    card->code_e->erase("0");
    ASSERT_TRUE(add(page, "Gəncə", shops[0]->port(), testing::LoopbackShop::JOIN));
    EXPECT_EQ(card->name_e->get(), "");
    EXPECT_EQ(card->port_e->get(), std::to_string(shops[0]->port())) << "the port stays";
    // The refused form has no name, so afterwards just the address and the code are left to clear.
    ASSERT_TRUE(add(page, "", shops[1]->port(), testing::LoopbackShop::JOIN) == false);
    EXPECT_EQ(text_of(card->msg->cget("text")), "Ad, ünvan və port yazın");
    card->host_e->erase("0");
    card->code_e->erase("0");
    ASSERT_TRUE(add(page, "Sumqayıt", shops[1]->port(), testing::LoopbackShop::JOIN));
    EXPECT_TRUE(has_text(card->list, "🏪 Sumqayıt")) << [&] {
        std::vector<std::string> all;
        label_texts(card->list, all);
        std::string out;
        for (const std::string& t : all) out += t + " | ";
        return out;
    }();
    EXPECT_EQ(file_text().find(testing::LoopbackShop::JOIN), std::string::npos) << "no join code kept";
    const Records added = audit("Filialların stoku");
    // The switch and the two successful adds, in that order, which puts Gəncə at index 1; the
    // refused attempts leave no entry.
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[1]["details"], "filial əlavə olundu: Gəncə (127.0.0.1)");
    scroll_to_end(host);
    loop::settle();
    loop::screenshot("network_page_branches");

    // This shop's own item, with the name and barcode the other two use. Its unit completes the
    // second shop's answer, where 3 with no unit is shown as "3 ədəd".
    const Record milk{{"name", "Süd 1 L"}, {"barcode", "4760001000028"}, {"unit", "ədəd"}, {"stock", 5}};
    ASSERT_TRUE(product_windows().branch_stock);
    ASSERT_TRUE(product_windows().branch_on());
    product_windows().branch_stock(milk);
    // The dialog is found through the menu's function: its window is the newest toplevel.
    ui::Toplevel* win = nullptr;
    for (const auto& child : window->children())
        if (auto* t = dynamic_cast<ui::Toplevel*>(child.get())) win = t;
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(has_text(win, "Filiallardan soruşulur…"));
    // The answers arrive in the background, so the dialog first shows the waiting text and is
    // watched until the first shop's stock appears.
    ASSERT_TRUE(run_until([&] { return has_text(win, "12 ədəd"); }, 15000)) << [&] {
        std::vector<std::string> all;
        label_texts(win, all);
        std::string out;
        for (const std::string& t : all) out += t + " | ";
        return out;
    }();
    EXPECT_TRUE(has_text(win, "🟢 Gəncə"));
    EXPECT_TRUE(has_text(win, "3 ədəd")) << "a store's item without a unit takes ours";
    loop::screenshot("branch_stock_dialog", win->path());

    // Its server ends but its entry stays in the list, so the dialog still has a row for it and
    // must say that it cannot be reached.
    shops[1].reset();  // Sumqayıt goes down
    product_windows().branch_stock(milk);
    win = nullptr;
    // A dialog already destroyed can still stand among the children, so here the newest one that
    // is alive is taken.
    for (const auto& child : window->children())
        if (auto* t = dynamic_cast<ui::Toplevel*>(child.get()); t && t->exists()) win = t;
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(run_until([&] { return has_text(win, "əlaqə yoxdur"); }, 15000));
    EXPECT_TRUE(has_text(win, "⚪ Sumqayıt"));
    EXPECT_TRUE(has_text(win, "12 ədəd"));
    loop::screenshot("branch_stock_dialog_one_down", win->path());

    dialogs->answers.push_back(true);
    // Index 0 is the store added first; the name goes into the question. The answer queued above
    // confirms the removal.
    card->rm(0, "Gəncə");
    EXPECT_EQ(dialogs->questions.back(), "Filial|«Gəncə» siyahıdan silinsin?");
    EXPECT_FALSE(has_text(card->list, "🏪 Gəncə"));
    EXPECT_TRUE(has_text(card->list, "🏪 Sumqayıt"));
}

// Calls the function even though branch_on says no, as the function has to check the setting
// itself: it answers with a message that says where to switch the lookup on.
TEST_F(BranchStock, TheProductWindowIsNotOfferedWhileTheLookupIsOff) {
    open_standalone();
    window->_set_meta("branch_stock", "0");
    EXPECT_FALSE(product_windows().branch_on());
    product_windows().branch_stock(Record{{"name", "Süd 1 L"}});
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_NE(dialogs->messages.back().find("«Filialların stoku» bölməsində açın."), std::string::npos);
}

}  // namespace
}  // namespace varokan::app
