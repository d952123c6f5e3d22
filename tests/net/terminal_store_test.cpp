// The restaurant terminal's store: its id kept per box file, its local state read back, the
// restaurant reads answered from the read cache while the server is away, the catalogue
// computed from its product list, the warming that passes over a failing read, and the
// counts of its offline box.
#include <gtest/gtest.h>

#include <filesystem>

#include "net/read_cache.h"
#include "net/terminal/rs_offline_box.h"
#include "store/errors.h"
#include "tests/net/terminal_fixture.h"

namespace varokan::testing {
namespace {

class TerminalStoreTest : public TerminalTest {};

bool is_terminal_id(const std::string& id) {
    return id.size() == 12 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(TerminalStoreTest, TheTerminalIdIsMadeOncePerBoxFile) {
    const std::string first = terminal->rs_term();
    EXPECT_TRUE(is_terminal_id(first)) << first;
    EXPECT_EQ(text_of(terminal->box().kv_get("rs_term")), first);
    terminal.reset();
    terminal = open_terminal();
    EXPECT_EQ(terminal->rs_term(), first);

    // Another server is another box file: a terminal there gets an id of its own.
    LoopbackServer other("restoran");
    other.start();
    net::RestoranRemote there(other.target(5), book, net::LinkTimes{1, 2, 0.3}, quick_beats());
    EXPECT_TRUE(is_terminal_id(there.rs_term()));
    EXPECT_NE(there.rs_term(), first);
}

TEST_F(TerminalStoreTest, TheStoredLocalStateIsReadBackWithEmptyPartsForWhatIsMissing) {
    const Record copy{{"id", "o1"}, {"table_id", "elsewhere"}, {"status", "open"}};
    struct Case {
        const char* what;
        Record stored;
        Record orders, num;
    };
    const Case cases[] = {
        {"nothing stored", nullptr, Record::object(), Record::object()},
        {"an empty text", "", Record::object(), Record::object()},
        {"orders without num", {{"orders", {{"o1", copy}}}}, {{"o1", copy}}, Record::object()},
        {"empty parts", {{"orders", ""}, {"num", ""}}, Record::object(), Record::object()},
        {"both", {{"orders", {{"o1", copy}}}, {"num", {{"day", "2026-01-02"}, {"n", 903}}}},
         {{"o1", copy}}, {{"day", "2026-01-02"}, {"n", 903}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        terminal->box().kv_set("rs_local", c.stored);
        terminal.reset();
        terminal = open_terminal();
        std::lock_guard hold(terminal->_rs_lock);
        EXPECT_EQ(terminal->_rs["orders"], c.orders);
        EXPECT_EQ(terminal->_rs["num"], c.num);
    }
}

TEST_F(TerminalStoreTest, OpenedOfflineTheCacheAnswersTheReadsOfTheLastOnlineRun) {
    terminal->wait_background();  // the warming of construction
    struct Read {
        const char* name;
        std::function<Record(net::RestoranRemote&)> call;
    };
    const std::string hall_id = hall;
    const Read reads[] = {
        {"rs_halls", [](net::RestoranRemote& t) { return Record(t.rs_halls()); }},
        {"rs_tables", [](net::RestoranRemote& t) { return Record(t.rs_tables()); }},
        {"rs_stations", [](net::RestoranRemote& t) { return Record(t.rs_stations()); }},
        {"rs_station_map", [](net::RestoranRemote& t) { return t.rs_station_map(); }},
        {"rs_fo_settings", [](net::RestoranRemote& t) { return t.rs_fo_settings(); }},
        {"rs_settings", [](net::RestoranRemote& t) { return t.rs_settings(); }},
        {"rs_fo_shift", [](net::RestoranRemote& t) { return t.rs_fo_shift(); }},
        {"rs_staff active", [](net::RestoranRemote& t) { return Record(t.rs_staff(true)); }},
        {"the hall's floor", [hall_id](net::RestoranRemote& t) { return Record(t.rs_floor(hall_id)); }},
    };
    std::map<std::string, Record> online;
    for (const Read& r : reads) online[r.name] = r.call(*terminal);
    EXPECT_EQ(online["rs_tables"].size(), 1u);
    EXPECT_EQ(online["rs_staff active"].size(), 1u);

    terminal.reset();
    server->stop();
    terminal = open_terminal(true);
    ASSERT_TRUE(terminal->offline());
    for (const Read& r : reads) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.call(*terminal), online[r.name]);
    }
    // Reads never made online: the offline refusal in the shop's words.
    EXPECT_EQ(terminal_error<net::ServerUnavailable>([&] { terminal->rs_has_recipe("never-read"); }),
              net::NO_OFFLINE_COPY);
    EXPECT_EQ(terminal_error<net::ServerUnavailable>([&] { terminal->rs_staff(false); }),
              net::NO_OFFLINE_COPY);
}

TEST_F(TerminalStoreTest, TheCatalogueReadsAreComputedFromTheProductListOnlineAndOffline) {
    const Record none{{"dish", 0}, {"goods", 0}, {"raw", 0}, {"semi", 0}};
    EXPECT_EQ(terminal->rs_kind_counts(), none);
    EXPECT_TRUE(terminal->rs_categories().empty());

    on_server([](restaurant::RestoranStore& rs) {
        const std::pair<const char*, const char*> goods[] = {
            {"Kola", "bar"}, {"Alma şirəsi", "Alma"}, {"Un", ""}, {"Çay", "Cay"}};
        for (const auto& [name, category] : goods) rs.add_product(product(name, 2.0, category));
        rs.conn().run("UPDATE products SET rs_kind = 'goods' WHERE name IN ('Kola', 'Çay')");
        rs.conn().run("UPDATE products SET rs_kind = 'raw' WHERE name = 'Un'");
        rs.reload_products();
        return Record();
    });
    ASSERT_TRUE(eventually([&] {
        (void)terminal->rs_halls();  // a reply names the server's new product version
        terminal->wait_products_synced();
        return terminal->products()->size() == 4;
    }));
    stop_server();
    // No server call is made for them: the answers stand while the server is away.
    EXPECT_EQ(terminal->rs_categories(), (Texts{"Alma", "bar", "Cay"}));
    EXPECT_EQ(terminal->rs_categories("goods"), (Texts{"bar", "Cay"}));
    EXPECT_EQ(terminal->rs_kind_counts(), (Record{{"dish", 1}, {"goods", 2}, {"raw", 1}, {"semi", 0}}));
    EXPECT_EQ(terminal->rs_products(Record::array({"raw", "dish"})).size(), 2u);
    EXPECT_EQ(terminal->rs_products().size(), 4u);
    EXPECT_EQ(net::RestoranRemote::rs_kind_of({{"rs_kind", "semi"}}), "semi");
    EXPECT_EQ(net::RestoranRemote::rs_kind_of({{"rs_kind", "other"}}), "dish");
}

TEST_F(TerminalStoreTest, TheWarmingGoesOnPastAReadThatFails) {
    // A terminal with a new box against a server whose front-office shift cannot be read.
    terminal.reset();
    std::filesystem::remove(net::offline_box_path("127.0.0.1", server->port(), "restoran"));
    on_server([](restaurant::RestoranStore& rs) {
        rs.conn().run("DROP TABLE shifts");
        return Record();
    });
    terminal = open_terminal();
    terminal->wait_background();
    terminal->wait_warmings();
    stop_server();
    EXPECT_EQ(terminal_error<net::ServerUnavailable>([&] { terminal->rs_fo_shift(); }), net::NO_OFFLINE_COPY);
    // The reads before and after it, the floor of the hall and the reads of the base are there.
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"rs_halls", [&] { EXPECT_EQ(terminal->rs_halls().size(), 1u); }},
        {"rs_stations", [&] { (void)terminal->rs_stations(); }},
        {"rs_staff", [&] { EXPECT_EQ(terminal->rs_staff(true).size(), 1u); }},
        {"rs_fo_settings", [&] { (void)terminal->rs_fo_settings(); }},
        {"rs_floor", [&] { EXPECT_EQ(terminal->rs_floor(hall).size(), 1u); }},
        {"get_settings", [&] { (void)terminal->get_settings(); }},
    };
    for (const auto& [name, read] : reads)
        EXPECT_EQ(terminal_error<net::ServerUnavailable>(read), "(no error)") << name;
}

TEST(TerminalBox, CountsEveryQueuedOperationAndThoseWithAnError) {
    TempDir dir;
    net::RsOfflineBox box(dir.file("terminal_box.db"));
    EXPECT_EQ(box.counts(), (std::pair<int, int>{0, 0}));
    box.put("rs_add_item", Record::array({"o1", "p1", Record::object()}), Record::object());
    const std::string refused = box.put("rs_send", Record::array({"o1", Record::object()}), Record::object());
    box.put("add_sale", Record::array({Record::array(), 2.0, "Nağd"}), Record::object());
    box.fail(refused, "ValueError: Hesab tapılmadı");
    EXPECT_EQ(box.counts(), (std::pair<int, int>{3, 1}));
    // The till's box on the same file counts its sales only.
    EXPECT_EQ(net::OfflineBox(dir.file("terminal_box.db")).counts(), (std::pair<int, int>{1, 0}));
}

TEST_F(TerminalStoreTest, TheOfflineBandCountsAQueuedBillWrite) {
    stop_server();
    terminal->box().put("rs_add_item", Record::array({"o1", "p1", Record::object()}), Record::object());
    EXPECT_EQ(terminal->pending_counts(), (std::pair<int64_t, int64_t>{1, 0}));
}

}  // namespace
}  // namespace varokan::testing
