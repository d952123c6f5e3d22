// A terminal's order screen while its server is away, for a person to look at: the window's
// store is a network terminal against a real restaurant server on 127.0.0.1, the server is
// stopped, and the bill opened, filled, noted and sent on the terminal is shown from the
// terminal's own copy with its offline number.
#include <gtest/gtest.h>

#include "net/terminal/restoran_remote.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/event_loop.h"
#include "tests/net/loopback_server.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "restaurant/front_office/front_office.h"

namespace varokan::restaurant {
namespace {

// Takes one bill through a terminal store whose server is stopped midway, then compares the order
// screen and the queue with the steps made. The fixture fills the server's store, signs the
// terminal in and hands it to the window; the ids it collects are what the test orders by. The
// order of calls matters: sign-in and the reads of tables, settings, stations and floor come while
// the server still answers, and the bill is opened only once the terminal has noticed the loss.
constexpr const char* PIN = "5151";

class TerminalBillPictures : public RsWindowTest {
  protected:
    void SetUp() override {
        RsWindowTest::SetUp();
        register_restoran_store();
        server = std::make_unique<testing::LoopbackServer>("restoran");
        server->on_store([&](DataStore& s) {
            // A cast to a reference throws std::bad_cast if the server holds another kind of
            // store, so a wrong setup fails here and not later.
            auto& rs = dynamic_cast<RestoranStore&>(s);
            rs.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            rs.rs_save_staff("Nigar Əliyeva", "waiter", PIN);
            hall = rs.rs_save_hall("Zal");
            // Ids are pushed in name order, so tables[0] is Masa 1.
            for (const char* name : {"Masa 1", "Masa 2", "Masa 3"}) tables.push_back(rs.rs_save_table(hall, name));
            rs.rs_save_stations(Record::array({{{"id", "kitchen"}, {"name", "Mətbəx"}},
                                               {{"id", "bar"}, {"name", "Bar"}}}));
            plov = dish(rs, "Toyuq plov", 8.5, "Əsas yeməklər", "kitchen");
            kabab = dish(rs, "Tikə kabab", 12, "Əsas yeməklər", "kitchen");
            cay = dish(rs, "Çay dəsti", 6, "İçkilər", "bar");
            return Record();
        });
        server->start();
        auto store = std::make_unique<net::RestoranRemote>(server->target(5),
                                                           std::make_shared<net::MemoryPairingBook>(),
                                                           net::LinkTimes{1, 2, 0.3}, testing::quick_beats());
        store->authenticate("kassa1", "pass11");
        // The raw pointer is taken before the move below, which passes ownership to the window.
        // From then on it is only borrowed.
        terminal = store.get();
        window->replace_store(std::move(store));
        window->settings = window->shop_store()->get_settings();
    }
    void TearDown() override {
        // The window lets go of the terminal store while the server it talks to still exists;
        // `terminal` must not be used after this line.
        window->replace_store(nullptr);
        server.reset();
        RsWindowTest::TearDown();
    }
    static std::string dish(RestoranStore& rs, const std::string& name, double price,
                            const std::string& category, const std::string& station) {
        const std::string id = rs.add_product({{"name", name}, {"price", price}, {"category", category}});
        // Kind and station are written straight to the table, past the store's own methods, so the
        // products must be reloaded for the store to see them.
        rs.conn().run("UPDATE products SET rs_kind = 'dish', rs_station = ? WHERE id = ?", {station, id});
        rs.reload_products();
        return id;
    }
    // Waits until the terminal's product list holds `pid` (a reply names the new version).
    bool knows(const std::string& pid) {
        return testing::eventually([&] {
            (void)terminal->rs_halls();
            // Comes after the read above, so the search below looks at the list that read
            // announced.
            terminal->wait_products_synced();
            for (const Record& p : *terminal->products())
                if (text_of(member(p, "id")) == pid) return true;
            return false;
        });
    }

    std::unique_ptr<testing::LoopbackServer> server;
    net::RestoranRemote* terminal = nullptr;
    std::string hall, plov, kabab, cay;
    std::vector<std::string> tables;
};

TEST_F(TerminalBillPictures, ABillTakenWhileTheServerIsAway) {
    // The tea is the dish seeded last, so it is the one to wait for before the server goes.
    ASSERT_TRUE(knows(cay));
    window->_fo_enter();
    app::loop::settle();
    Record staff = terminal->rs_staff_login(PIN);
    ASSERT_TRUE(staff.is_object());
    window->front_office()._fo_staff = staff;
    (void)terminal->rs_tables(nullptr);
    (void)terminal->rs_settings();
    (void)terminal->rs_station_map();
    (void)terminal->rs_floor(hall);
    // The reads above drop their results: they are made for the copy they leave in the terminal,
    // which is all the bill has from here on.
    server->stop();
    // The loss is noticed with a delay; without this wait the next calls could still try the
    // server.
    ASSERT_TRUE(testing::eventually([&] { return terminal->offline(); }));
    window->offline = true;

    const Record actor = window->front_office()._fo_actor();
    const std::string oid = terminal->rs_open_order(tables[0], actor, 3);
    const std::string line = terminal->rs_add_item(oid, plov, actor);
    // The same dish, still unsent, joins the first line, which is why that line is later expected
    // with quantity 2.
    terminal->rs_add_item(oid, plov, actor);
    terminal->rs_add_item(oid, cay, actor);
    terminal->rs_send(oid, actor);
    terminal->rs_add_item(oid, kabab, actor);
    // The earlier plov line is already sent, so this one starts a line of its own, and the note
    // goes to the id just returned.
    terminal->rs_set_item_note(terminal->rs_add_item(oid, plov, actor), "soğansız", nullptr, actor);
    window->front_office()._fo_order(oid);
    app::loop::wait(300);
    const std::string shot = app::loop::screenshot("terminal_offline_bill");
    SCOPED_TRACE(shot);

    const Texts labels = label_texts(*window->front_office().layer());
    auto shows = [&](const std::string& part) {
        for (const std::string& t : labels)
            if (t.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(shows("901")) << "the offline number";
    // The screen reads the terminal's own copy: two lines sent, two waiting.
    const Record& shown = window->front_office()._fo_cur;
    EXPECT_EQ(shown["offline"], 1);
    // Four lines come from five additions: plov × 2 and tea, both sent, then kabab and the noted
    // plov, which are the two unsent.
    ASSERT_EQ(shown["items"].size(), 4u);
    EXPECT_EQ(shown["items"][0]["id"], line);
    EXPECT_EQ(shown["items"][0]["qty"], 2.0);
    EXPECT_EQ(shown["unsent"], 2);
    // Each change is queued by itself, merged or not: 1 opening, 5 additions, 1 sending and 1 note
    // make 8.
    EXPECT_EQ(terminal->box().pending().size(), 8u);
}

}  // namespace
}  // namespace varokan::restaurant
