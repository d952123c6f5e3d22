// The shop chooser of a network till with several shops: its rows, connecting, adding
// after a connection test and removing, all written to this computer's network file.
#include "app/screens/shop_chooser/shop_chooser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/lifecycle/known_servers.h"
#include "app/look/colors.h"
#include "net/network_config.h"
#include "platform/screen_capture.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_links.h"
#include "tests/store/store_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using ui::Tk;

// Host, port 8765 and an empty token are also what the add dialog stores when the port is left
// empty, so the same record serves as setup and as expected result.
Record shop(const std::string& name, const std::string& host) {
    return Record{{"name", name}, {"host", host}, {"port", 8765}, {"token", ""}};
}

// The chooser over a bare, withdrawn main window: its links are fakes, the host titles
// the window, places the dialog at its size and answers the remove question from `answer`.
class Chooser : public ::testing::Test {
  protected:
    void SetUp() override {
        varokan::testing::init_store_module(true);
        // The data folder is set before anything is saved, so that the network file lands in the
        // temporary folder and not in the real one.
        set_data_dir(dir.path().string());
        root = std::make_unique<ui::RootWindow>();
        Tk::get().call({"wm", "withdraw", "."});  // the main window is not shown yet
        ChooserHost host{
            [this] { ++quits; },
            [](ui::Window* win, int width, int height) {
                win->geometry(std::to_string(width) + "x" + std::to_string(height) + "+40+40");
            },
            [this](const std::string& text) { root->title(text); },
            [this](const ui::Widget&, const std::string& title, const std::string& message) {
                // The question is noted before it is answered, so a test can check its wording
                // even when the answer is no.
                asked.push_back(title + ": " + message);
                return answer;
            }};
        chooser = std::make_unique<ShopChooser>(*root, servers, "market", std::move(host));
    }
    // The order matters: the chooser refers to the root window, and both must be gone before Tk
    // itself shuts down.
    void TearDown() override {
        chooser.reset();
        root.reset();
        Tk::shutdown();
    }
    // The configuration is saved first because the chooser builds its rows from the network file.
    void open(const Record& cfg) {
        net::save_config(cfg);
        chooser->_chooser_open();
        loop::settle();
    }
    // The shop buttons' texts and colours, top to bottom.
    std::vector<std::pair<std::string, std::string>> rows() {
        // Each row also has a "✕" button for removal; it is left out, so one entry stands for one
        // shop.
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& row : chooser->list->children())
            for (const auto& w : row->children())
                if (auto* b = dynamic_cast<ui::Button*>(w.get());
                    b && text_of(b->cget("text")) != "✕")
                    out.emplace_back(text_of(b->cget("text")), text_of(b->cget("fg_color")));
        return out;
    }
    // The comparison picks the "✕" button when `remove` is true and the shop's own button
    // otherwise. A row number past the end throws from at().
    ui::Button* row_button(size_t row, bool remove) {
        const auto& r = chooser->list->children().at(row);
        for (const auto& w : r->children())
            if (auto* b = dynamic_cast<ui::Button*>(w.get());
                b && (text_of(b->cget("text")) == "✕") == remove)
                return b;
        return nullptr;
    }
    std::string status() { return text_of(chooser->status->cget("text")); }
    // Fills the add dialog (opening it first) and presses its button; gives its message.
    std::string add(const std::string& name, const std::string& host,
                    const std::string& port = "8765", const std::string& token = "") {
        // A refused entry leaves the dialog open, so the next call fills the same one again; after
        // a success it is gone and a new one is opened.
        if (!chooser->add_win) chooser->_chooser_add();
        const std::pair<const char*, std::string> values[] = {
            {"name", name}, {"host", host}, {"port", port}, {"token", token}};
        for (const auto& [key, value] : values) {
            ui::Entry* e = chooser->fields.at(key);
            e->erase("0");
            e->insert("0", value);
        }
        chooser->_chooser_add_ok();
        // An empty result means that the dialog closed, which is how the tests recognise an
        // accepted shop.
        return chooser->add_win ? text_of(chooser->add_msg->cget("text")) : "";
    }

    varokan::testing::TempDir dir;
    KnownServers servers;
    // Must stay below `servers`: members are initialised in the order of declaration, and the fake
    // links are installed into that object.
    testing::FakeLinks& links = testing::install_fake_links(servers);
    std::unique_ptr<ui::RootWindow> root;
    std::unique_ptr<ShopChooser> chooser;
    std::vector<std::string> asked;
    bool answer = true;
    int quits = 0;
};

TEST_F(Chooser, RowsMarkTheLastShopAndListTheConfiguredServerFirst) {
    open(Record{
        {"role", "client"},
        {"host", "10.0.0.5"},
        {"last_store", "100.64.0.2"},
        {"stores", Record::array({shop("Filial", "100.64.0.2"), shop("Anbar", "100.64.0.3")})}});
    EXPECT_EQ(Tk::get().call({"wm", "title", chooser->win->path()}), "Varokan — Mağaza seçin");
    const std::vector<std::pair<std::string, std::string>> want = {
        {"🏪  Əsas kassa", "#334155"},
        {"🏪  Filial   ✓ son", COLOR_EMERALD},
        {"🏪  Anbar", "#334155"}};
    EXPECT_EQ(rows(), want);
    loop::run_for(150);
    loop::screenshot("shop-chooser", chooser->win->path());
    // The close box ends the program.
    const std::string close =
        Tk::get().call({"wm", "protocol", chooser->win->path(), "WM_DELETE_WINDOW"});
    // Tk hands back the script bound to the close box, and evaluating it does what a click there
    // would do.
    Tk::get().call({"eval", close});
    EXPECT_EQ(quits, 1);
}

TEST_F(Chooser, AFailedConnectionStaysOpenAndASuccessfulOneIsTheResult) {
    open(Record{{"role", "client"},
                {"multi", true},
                {"stores", Record::array({shop("Filial", "100.64.0.2")})}});
    ASSERT_EQ(rows().size(), 1u);  // one shop with multi on still shows the chooser
    // No address is up in the fake links yet, so this attempt fails.
    row_button(0, false)->invoke();
    EXPECT_EQ(status().rfind("✗ Filial (100.64.0.2): qoşulmaq alınmadı.\naçılışda server cavab "
                             "vermədi: 100.64.0.2\n",
                             0),
              0u)
        << status();
    // The last shop is remembered only after a connection succeeds; a failed attempt leaves the
    // network file without it.
    EXPECT_FALSE(net::load_config().contains("last_store"));
    ASSERT_EQ(links.plain_tried.size(), 1u);
    // The chooser asks for a real connection: falling back to offline work would make an
    // unreachable shop look connected.
    EXPECT_FALSE(links.plain_tried[0].allow_offline);

    links.up = {"100.64.0.2"};
    row_button(0, false)->invoke();
    loop::settle();
    // A non-null result is the connected shop; the main window then carries its name and address,
    // and the dialog is destroyed.
    ASSERT_NE(chooser->result, nullptr);
    EXPECT_EQ(net::load_config()["last_store"], "100.64.0.2");
    EXPECT_EQ(Tk::get().call({"wm", "title", "."}), "Varokan Market — Filial (100.64.0.2)");
    EXPECT_EQ(Tk::get().call({"winfo", "exists", ".!toplevel"}), "0");
}

// The checks run in order: name and address, then the port, then the connection test. The shop is
// saved after the last one, so a refusal leaves the file unchanged. A name or address of blanks
// counts as empty.
TEST_F(Chooser, AddingChecksTheFieldsTestsTheServerAndKeepsFiveShops) {
    open(Record{{"role", "client"}, {"multi", true}});
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(add("", "100.64.0.2"), "Ad və ünvan mütləqdir");
    EXPECT_EQ(add("Filial", "   "), "Ad və ünvan mütləqdir");
    EXPECT_EQ(add("Filial", "100.64.0.2", "abc"), "Port rəqəm olmalıdır");
    links.reachable = false;
    EXPECT_EQ(add("Filial", "100.64.0.2"), "Server tapılmadı: bağlantı qurulmadı");
    EXPECT_FALSE(net::load_config().contains("stores"));
    links.reachable = true;
    EXPECT_EQ(add(" Filial ", "100.64.0.2", ""), "");  // an empty port is the default one
    EXPECT_EQ(net::load_config()["stores"], Record::array({shop("Filial", "100.64.0.2")}));
    // The test used the default port 8765, although the field was empty.
    EXPECT_EQ(links.tested.back(), "100.64.0.2:8765");

    for (int i = 3; i <= 6; ++i)
        add("Mağaza " + std::to_string(i), "100.64.0." + std::to_string(i), "9000", "12");
    ASSERT_EQ(rows().size(), 5u);
    EXPECT_EQ(add("Yeddinci", "100.64.0.7"),
              "Ən çox 5 mağaza əlavə etmək olar. Əvvəlcə birini siyahıdan silin.");
    // An address already listed replaces its entry, which moves to the end.
    EXPECT_EQ(add("Filial yeni", "100.64.0.2", "9100", "777"), "");
    const Record stores = net::load_config()["stores"];
    // Replacing works even with a full list, because the count stays at five.
    ASSERT_EQ(stores.size(), 5u);
    EXPECT_EQ(
        stores[4],
        (Record{
            {"name", "Filial yeni"}, {"host", "100.64.0.2"}, {"port", 9100}, {"token", "777"}}));
    // The old first entry has moved away, so the shop added in the loop with port 9000 is now
    // first.
    EXPECT_EQ(stores[0]["port"], 9000);
}

// The first row comes from the single "host" key and not from "stores", so removing it has to
// delete that key; otherwise the row would return when the file is next read.
TEST_F(Chooser, RemovingAsksFirstAndTheSingleServerKeyGoesWithTheSave) {
    open(Record{{"role", "client"},
                {"host", "10.0.0.5"},
                {"stores", Record::array({shop("Filial", "100.64.0.2")})}});
    // Refusing first shows that neither the rows nor the file change before the user agrees.
    answer = false;
    row_button(0, true)->invoke();
    EXPECT_EQ(asked, std::vector<std::string>{"Mağaza: \"Əsas kassa\" siyahıdan silinsin?"});
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(net::load_config()["host"], "10.0.0.5");

    answer = true;
    row_button(0, true)->invoke();
    EXPECT_EQ(rows(), (std::vector<std::pair<std::string, std::string>>{{"🏪  Filial", "#334155"}}));
    const Record cfg = net::load_config();
    EXPECT_FALSE(cfg.contains("host"));  // the former single server stays removed
    // The other settings survive the save: the computer is still a client after its single server
    // is removed.
    EXPECT_EQ(cfg["role"], "client");
    chooser->_chooser_local();
    loop::settle();
    // Choosing to work locally ends without a connected shop, so the result stays null.
    EXPECT_EQ(chooser->result, nullptr);
}

}  // namespace
}  // namespace varokan::app
