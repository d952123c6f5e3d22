// The hall floor of a network terminal in the real window, against a real restaurant server
// on the loopback: online the tiles are the server's bills; with the server stopped the
// floor shows this terminal's own bill from its local copy, another terminal's bill greyed
// for looking only, the legend says the terminal is offline, a tap on the greyed table
// explains why it cannot be opened, and a tap on the own table opens its bill from the copy,
// where a guest more is kept and queued. Pictures of the floor online and offline and of
// the bill offline for a person to look at; and a hall the terminal keeps nothing of, which
// the floor names in place of its tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "net/terminal/restoran_remote.h"
#include "restaurant/front_office/floor_screen.h"
#include "restaurant/store/restoran_store.h"
#include "tests/net/loopback_server.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_screen.h"

namespace varokan::restaurant {
namespace {

constexpr const char* WAITER_PIN = "5151";
constexpr const char* OFFLINE_NOTE = "📴 Oflayn: yalnız bu kompüterdə açılmış stollar dəyişdirilir";

class TerminalFloorWindow : public RsWindowTest {
  protected:
    void SetUp() override {
        RsWindowTest::SetUp();
        register_restoran_store();
        server = std::make_unique<testing::LoopbackServer>("restoran");
        on_server([&](RestoranStore& rs) {
            rs.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            rs.rs_save_staff("Nigar Əliyeva", "waiter", WAITER_PIN);
            elvin = rs.rs_save_staff("Elvin Məmmədov", "waiter", "6262");
            const std::string hall = rs.rs_save_hall("Zal");
            for (int i = 1; i <= 4; ++i)
                tables.push_back(rs.rs_save_table(hall, "Masa " + std::to_string(i)));
            plov = rs.add_product({{"name", "Plov"}, {"unit", "porsiya"}});
            rs.conn().run(
                "UPDATE products SET rs_kind = 'dish', rs_menu = 1, price = 8.5 WHERE id = ?",
                {plov});
            rs.reload_products();
            return Record();
        });
        server->start();
        window->replace_store(std::make_unique<net::RestoranRemote>(
                  server->target(5), std::make_shared<net::MemoryPairingBook>(),
                  net::LinkTimes{1, 2, 0.3}, testing::quick_beats()));
        window->shop_store()->authenticate("kassa1", "pass11");
        window->settings["business_name"] = "Çinar";
    }
    void TearDown() override {
        window->replace_store(nullptr);
        server.reset();
        RsWindowTest::TearDown();
    }
    net::RestoranRemote& terminal() { return dynamic_cast<net::RestoranRemote&>(*window->shop_store()); }
    fo::FrontOffice& fo() { return window->front_office(); }
    Record on_server(const std::function<Record(RestoranStore&)>& fn) {
        return server->on_store([&](DataStore& s) { return fn(dynamic_cast<RestoranStore&>(s)); });
    }

    // Enters the front office with the waiter signed in by PIN on the terminal.
    void enter_as_waiter() {
        window->_fo_enter(false);
        app::loop::settle();
        fo()._fo_staff = terminal().rs_staff_login(WAITER_PIN, fo()._fo_term_id());
        window->shop_store()->set_actor("fo:" + text_of(fo()._fo_staff["id"]),
                                 text_of(fo()._fo_staff["name"]));
    }
    // The waiter's bill on Masa 1 with two plov, taken and held by this terminal.
    std::string own_bill() {
        const Record actor = fo()._fo_actor();
        const std::string oid = terminal().rs_open_order(tables[0], actor, 2);
        terminal().rs_lock_order(oid, fo()._fo_term_id(), actor["name"], false, actor);
        terminal().rs_add_item(oid, plov, actor, 2);
        (void)terminal().rs_order(oid);
        return oid;
    }
    // Elvin's bill on Masa 3, opened and held on another terminal.
    std::string other_terminals_bill() {
        return text_of(on_server([&](RestoranStore& rs) {
            Record s = rs.rs_staff_login("6262");
            s["term"] = "bar000000001";
            const std::string oid = rs.rs_open_order(tables[2], s, 3);
            rs.rs_lock_order(oid, "bar000000001", "Elvin · Bar", false, s);
            rs.rs_add_item(oid, plov, s, 1);
            return Record(oid);
        }));
    }
    void stop_server() {
        server->stop();
        ASSERT_TRUE(testing::eventually([&] { return terminal().offline(); }));
        window->offline = true;  // what the window asks the terminal's link
    }
    // The tiles of the floor shown, in grid order, each as its label texts.
    std::vector<Texts> tile_texts() {
        std::vector<Texts> out;
        if (ui::Widget* area = fo().floor_screen().tiles())
            for (const auto& child : area->children())
                if (child->kind() == "Frame") out.push_back(label_texts(*child));
        return out;
    }
    ui::Widget* tile(size_t i) {
        size_t n = 0;
        if (ui::Widget* area = fo().floor_screen().tiles())
            for (const auto& child : area->children())
                if (child->kind() == "Frame" && n++ == i) return child.get();
        return nullptr;
    }
    static bool has(const Texts& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::unique_ptr<testing::LoopbackServer> server;
    std::vector<std::string> tables;
    std::string elvin, plov;
};

using TerminalFloorPictures = TerminalFloorWindow;

TEST_F(TerminalFloorPictures, OnlineAndOffline) {
    enter_as_waiter();
    const std::string own = own_bill();
    other_terminals_bill();
    fo()._fo_floor();
    app::loop::wait(200);
    app::loop::screenshot("terminal_floor_online");
    std::vector<Texts> tiles = tile_texts();
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_TRUE(has(tiles[0], "17.00 ₼")) << ::testing::PrintToString(tiles[0]);
    EXPECT_FALSE(has(tiles[2], "🔒 oflayn"));
    EXPECT_FALSE(has(label_texts(*fo().layer()), OFFLINE_NOTE));

    stop_server();
    fo()._fo_floor();
    app::loop::wait(200);
    app::loop::screenshot("terminal_floor_offline");
    tiles = tile_texts();
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_TRUE(has(tiles[0], "17.00 ₼")) << "the own bill from the local copy";
    EXPECT_TRUE(has(tiles[2], "🔒 oflayn")) << ::testing::PrintToString(tiles[2]);
    EXPECT_TRUE(has(label_texts(*fo().layer()), OFFLINE_NOTE));

    // The greyed table is only looked at: a tap says why and opens nothing.
    auto& dialogs = dynamic_cast<testing::FakeDialogs&>(window->dialogs());
    ui::Widget* greyed = tile(2);
    ASSERT_NE(greyed, nullptr);
    tk({"event", "generate", greyed->path(), "<Button-1>", "-x", "4", "-y", "4"});
    app::loop::settle();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("info|Oflayn rejim|🔒 Masa 3 başqa kompüterdə açılıb", 0), 0u)
        << dialogs.messages[0];
    EXPECT_EQ(fo()._fo_view, "floor");

    // The own table opens its bill from the local copy.
    tk({"event", "generate", tile(0)->path(), "<Button-1>", "-x", "4", "-y", "4"});
    app::loop::settle();
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(fo()._fo_oid, own);
    EXPECT_EQ(fo()._fo_cur["offline"], 1);
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back();
    // A guest more: kept on the local copy and queued for the server.
    fo().order_screen()._fo_guests(1);
    EXPECT_EQ(fo()._fo_cur["guests"], 3);
    EXPECT_EQ(fo()._fo_cur["offline"], 1);
    EXPECT_EQ(terminal().box().pending().size(), 1u);
    app::loop::wait(200);
    app::loop::screenshot("terminal_order_offline");
}

// A hall of which the terminal keeps neither a floor nor the tables: the tile area says so,
// and the floor looks again on its next refresh.
TEST_F(TerminalFloorWindow, AHallKeptNowhereSaysSoInPlaceOfTiles) {
    enter_as_waiter();
    fo()._fo_floor();
    app::loop::settle();
    const std::string hall = *fo()._fo_hall;
    stop_server();
    terminal().set_cached_read("rs_floor", Record::array({hall}), nullptr);
    terminal().set_cached_read("rs_tables", Record::array(), nullptr);
    fo()._fo_floor();
    app::loop::settle();
    ASSERT_NE(fo().floor_screen().tiles(), nullptr);
    EXPECT_EQ(label_texts(*fo().floor_screen().tiles()),
              Texts{"Oflayn rejim: bu məlumat bu kompüterdə yoxdur — serverlə əlaqə lazımdır"});
    EXPECT_FALSE(fo()._fo_job.empty()) << "the next refresh is armed";
}

}  // namespace
}  // namespace varokan::restaurant
