// A till's sale while its server is away, against a real LAN server on 127.0.0.1: what only
// the server can settle is refused, the rest queued under the sale's own id, its stock taken
// off the till's list and written to the journal; sent when the link returns, stored once
// on the server and recorded as the user who made it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/remote_store.h"
#include "store/errors.h"
#include "tests/net/lan_server_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;
using net::RemoteStore;

// Plays a till and its server in one process and compares three places after each sale: the till's
// queue, its journal and product list, and the server's own store. The fixture starts a server
// with two goods; a test opens a client while that server is up, then cuts the link by stopping
// the server or by holding up its answer. Sales made in that state land in the client's box, and a
// ping followed by a flush carries them over. Background passes may send the same rows, so the
// tests poll for an empty queue instead of trusting one flush.
net::LinkTimes sale_link_times() { return net::LinkTimes{1, 2, 0.6}; }

class OfflineSaleTest : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        start_server(default_options());
        tea = add_goods("Çay", 2.0, 10);
        sugar = add_goods("Şəkər", 1.5, 1);
    }
    // Returns the new product's id, which travels out of on_window wrapped in a Record and is
    // unwrapped by text_of. The list is reloaded last, so that it is read after the stock has been
    // set. Each use of `store` in this file goes through on_window in the same way.
    std::string add_goods(const std::string& name, double price, double stock) {
        return text_of(on_window([&] {
            const std::string id = store->add_product(product(name, price));
            set_stock(*store, id, stock);
            store->reload_products();
            return Record(id);
        }));
    }
    // The server must be running, since its port is read here and the client logs in at once. The
    // port is fixed in the client's target from then on. Clients opened within one test share the
    // fixture's `book`.
    std::unique_ptr<RemoteStore> open_client(const std::string& user = "kassa1",
                                             const std::string& password = "pass11") {
        auto client = std::make_unique<RemoteStore>(
            net::RemoteTarget{"market", "127.0.0.1", server->port(), JOIN_CODE, 5, true}, book,
            sale_link_times());
        client->authenticate(user, password);
        return client;
    }
    void stop_server() {
        // Read before the stop, because restart_server needs the number and a client already open
        // keeps calling this port.
        port = server->port();
        server->stop();
    }
    // Call stop_server first: `port` is 0 until then, and a server on another port would not be
    // found by the client that is waiting for it.
    void restart_server() {
        auto o = default_options();
        o.port = port;
        start_server(o);
    }
    // The quantity is a Record so that a test can pass a number or a text such as "1.5". The
    // default price is the tea's; the name is a filler.
    Record line(const std::string& id, const Record& quantity, double price = 2.0) {
        return Record{{"product_id", id}, {"name", "x"}, {"price", price}, {"quantity", quantity}};
    }
    // Reads the till's own product list, not the server's. A missing product gives -1, which no
    // expected stock in these tests equals.
    double till_stock(RemoteStore& client, const std::string& id) {
        for (const Record& p : *client.products())
            if (text_of(p["id"]) == id) return p["stock"].get<double>();
        return -1;
    }
    // The server's counterpart of till_stock, with the same -1 for a missing product. Comparing
    // the two shows whether a sale was taken off once on each side.
    double server_stock(const std::string& id) {
        return on_window([&] {
                   for (const Record& p : *store->products())
                       if (text_of(p["id"]) == id) return p["stock"];
                   return Record(-1);
               })
            .get<double>();
    }
    // Takes the client offline: the server stops and the next call finds it gone.
    void go_offline(RemoteStore& client) {
        stop_server();
        EXPECT_THROW(client.completed_sales(), net::ServerUnavailable);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later checks would still run and fail too.
        ASSERT_TRUE(client.offline());
    }

    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    std::string tea, sugar;
    int port = 0;
};

TEST_F(OfflineSaleTest, WhatOnlyTheServerCanSettleIsRefusedOfflineAndNothingIsKept) {
    auto client = open_client();
    go_offline(*client);
    const std::string credit = "Oflayn rejimdə nisyə satış olmur (alıcının borcu serverdədir). Nağd / kartla satın və ya əlaqəni gözləyin.";
    const std::string bonus = "Oflayn rejimdə bonusla ödəniş olmur (müştərinin balansı serverdədir). Bonusu götürüb satın və ya əlaqəni gözləyin.";
    const std::string gift = "Oflayn rejimdə hədiyyə kartı ilə ödəniş olmur (kartın balansı serverdədir). Hədiyyə kartını götürüb satın və ya əlaqəni gözləyin.";
    const std::string coupon = "Oflayn rejimdə kupon istifadə olunmur (bir dəfəlik olduğu üçün). Kuponu götürüb satın və ya əlaqəni gözləyin.";
    const struct {
        const char* method;
        Record extra;
        std::string refusal;  // empty: sold
    } cases[] = {
        {"Nisyə", nullptr, credit},
        {"Nəğd", {{"credit_part", 5}, {"cash_part", 1}}, credit},
        {"Nəğd", {{"credit_part", 5}, {"bonus_used", 1}}, credit},  // the first check wins
        {"Nəğd", {{"bonus_used", 0.5}}, bonus},
        {"Kart", {{"gift_part", 2}, {"gift_code", "HK-1"}}, gift},
        {"Nəğd", {{"gift_code", "HK-1"}}, gift},
        {"Nəğd", {{"cart_discount_rule", {{"coupon", "YAY10"}, {"pct", 10}}}}, coupon},
        {"Kart", {{"credit_part", 0}}, ""},
        {"Nəğd", {{"cart_discount_rule", {{"pct", 10}}}, {"bonus_used", ""}}, ""},
    };
    // Counts the accepted sales, so the queue must hold `sold` rows and the tea must stand at 10 -
    // sold after each case. The seven refused cases keep it at 0 and 10; the last two bring it to
    // 2 and 8.
    int sold = 0;
    for (const auto& c : cases) {
        const Record items = Record::array({line(tea, 1)});
        if (c.refusal.empty()) {
            // The accepted cases show what counts as not used: a credit part of 0, a cart discount
            // without a coupon, and a bonus given as empty text.
            EXPECT_NO_THROW(client->add_sale(items, 2.0, c.method, "Leyla Kassir", "kassa1",
                                             nullptr, c.extra))
                << c.extra.dump();
            ++sold;
        } else {
            // Caught by hand because the exact message matters as well as the type: it tells the
            // cashier which part of the payment to remove. An exception of another type escapes
            // and fails the test.
            try {
                client->add_sale(items, 2.0, c.method, "Leyla Kassir", "kassa1", nullptr, c.extra);
                ADD_FAILURE() << "sold: " << c.extra.dump();
            } catch (const ValidationError& e) {
                EXPECT_EQ(e.what(), c.refusal) << c.extra.dump();
            }
        }
        EXPECT_EQ(client->box().pending().size(), static_cast<size_t>(sold));
        EXPECT_EQ(till_stock(*client, tea), 10 - sold) << "a refused sale leaves the stock";
    }
}

TEST_F(OfflineSaleTest, AnOfflineSaleIsQueuedUnderItsIdTakesItsStockAndIsJournalled) {
    auto client = open_client();
    go_offline(*client);
    // Three awkward lines at once: a quantity held as text, a fraction with four decimals, and a
    // product the till's list does not hold. The last one must not stop the sale.
    const Record items = Record::array({line(tea, "1.5"), line(sugar, 0.3333), line("yoxdur", 4)});
    // 2 × 1.5 + 1.5 × 0.3333 + 4 × 2, taken to two decimals once.
    const Record sale = client->add_sale(items, 11.499950, "Nəğd", "Leyla Kassir", "kassa1",
                                         "shift-7", Record{{"subtotal", 11.5}, {"customer_id", ""}});
    const std::string id = text_of(sale["id"]);
    ASSERT_EQ(id.size(), 12u);
    // Only these fields are compared, so the record may hold others. The items must come back as
    // they were passed, the text "1.5" included.
    const Record fields{{"status", "completed"}, {"offline", 1},           {"total", 11.5},
                        {"subtotal", 11.5},      {"shift_id", "shift-7"}, {"cashier_username", "kassa1"},
                        {"items", items}};
    for (const auto& [field, value] : fields.items()) EXPECT_EQ(sale[field], value) << field;
    // An empty customer_id means a sale without a customer, so no name is added to the record.
    EXPECT_FALSE(sale.contains("customer_name"));
    EXPECT_EQ(client->box().j_get(id), sale);
    EXPECT_EQ(client->box().j_shift("shift-7"), Records{sale});

    const auto rows = client->box().pending();
    ASSERT_EQ(rows.size(), 1u);
    // The row is queued under the sale's own id, so a row and its journal entry can be matched,
    // and a repeated send names the same sale.
    EXPECT_EQ(rows[0].id, id);
    EXPECT_EQ(rows[0].name, "add_sale");
    EXPECT_EQ(rows[0].payload["kwargs"]["offline"], true);
    // The time is fixed when the sale is made and travels with the row; otherwise the server would
    // have only the time of arrival to go by.
    EXPECT_EQ(rows[0].payload["kwargs"]["created_at"], sale["created_at"]);
    EXPECT_EQ(rows[0].payload["by"]["username"], "kassa1");
    EXPECT_EQ(client->pending_counts(), (std::pair<int64_t, int64_t>{1, 0}));

    // 10 - 1.5 = 8.5 for the tea. For the sugar, 1 - 0.3333 = 0.6667, kept to three decimals as
    // 0.667.
    EXPECT_DOUBLE_EQ(till_stock(*client, tea), 8.5);
    EXPECT_DOUBLE_EQ(till_stock(*client, sugar), 0.667);
}

TEST_F(OfflineSaleTest, TheServerTakesTheQueuedSaleOnceWhenItReturnsAndTheListFollows) {
    auto client = open_client();
    go_offline(*client);
    const Record sale = client->add_sale(Record::array({line(tea, 3)}), 6.0, "Kart", "Leyla Kassir", "kassa1");
    restart_server();
    // The ping makes the client notice that the server is back; the flush below relies on a link
    // that is up.
    client->link().ping();
    ASSERT_FALSE(client->offline());
    // The return starts a pass of its own; this one finds nothing left or runs alone.
    client->flush();
    // Waits up to two seconds (100 × 20 ms), since a row taken by the background pass may still be
    // on its way when flush returns.
    for (int i = 0; i < 100 && !client->box().pending().empty(); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(client->box().pending().empty());
    EXPECT_EQ(rows("sales WHERE id = '" + text_of(sale["id"]) + "'"), 1);
    // Counted over the whole table as well as by id, so a second copy stored under another id
    // would show.
    EXPECT_EQ(rows("sales"), 1);
    EXPECT_DOUBLE_EQ(server_stock(tea), 7);
    for (int i = 0; i < 100 && till_stock(*client, tea) != 7; ++i) std::this_thread::sleep_for(20ms);
    // 10 - 3 = 7 on both sides. The till took the 3 off while offline, and the server's list must
    // replace that figure, not have the 3 taken off it again.
    EXPECT_DOUBLE_EQ(till_stock(*client, tea), 7);
    // Sent again (a pass cut off after the server stored it): still one sale.
    client->box().put("add_sale", Record::array({Record::array({line(tea, 3)}), 6.0, "Kart"}),
                      Record{{"sale_id", sale["id"]}, {"created_at", sale["created_at"]}, {"offline", true}},
                      text_of(sale["id"]), Record{{"username", "kassa1"}});
    // The repeated row counts as sent, so it leaves the queue, although the server adds no sale
    // and its stock stays at 7 instead of falling to 4.
    EXPECT_EQ(client->flush(), 1);
    EXPECT_EQ(rows("sales"), 1);
    EXPECT_DOUBLE_EQ(server_stock(tea), 7);
}

TEST_F(OfflineSaleTest, ASaleWhoseAnswerIsLostIsQueuedUnderTheSameIdAndStoredOnce) {
    auto client = open_client();
    // The server stores the sale after the till's six seconds have passed.
    window.block_for(7000ms);
    const Record sale = client->add_sale(Record::array({line(tea, 1)}), 2.0, "Nəğd", "Leyla Kassir", "kassa1");
    // The server was never stopped here: running out of time is enough for the till to treat the
    // sale as an offline one.
    EXPECT_EQ(sale["offline"], 1);
    // The window is held for 7 s and the till gives up after about 6, so 1.5 s more takes the test
    // past the moment the server stores the sale.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(rows("sales WHERE id = '" + text_of(sale["id"]) + "'"), 1);
    client->link().ping();
    client->flush();
    for (int i = 0; i < 100 && !client->box().pending().empty(); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(client->box().pending().empty());
    EXPECT_EQ(rows("sales"), 1);
    // 10 - 1 = 9. A stock of 8 would mean the queued copy was stored as a second sale.
    EXPECT_DOUBLE_EQ(server_stock(tea), 9);
}

TEST_F(OfflineSaleTest, AnOnlineSaleIsJournalledAsTheServerStoredItAndItsRefusalPasses) {
    auto client = open_client();
    // The caller's own id and time are passed here, so the checks below can tell that the server
    // kept them and made none of its own.
    const Record sale = client->add_sale(Record::array({line(tea, 2)}), 4.0, "Nəğd", "Leyla Kassir",
                                         "kassa1", nullptr, nullptr, "own-id-1", "2026-03-01T10:00:00");
    EXPECT_EQ(sale["id"], "own-id-1");
    EXPECT_EQ(sale["created_at"], "2026-03-01T10:00:00");
    EXPECT_FALSE(sale.contains("offline"));
    EXPECT_EQ(client->box().j_get("own-id-1"), sale);
    // The server's own refusal reaches the checkout; nothing is queued or journalled.
    EXPECT_ANY_THROW(client->add_sale(Record::array({line(tea, 1)}), 2.0, "Nəğd", "Leyla Kassir",
                                      "kassa1", nullptr, Record{{"customer_id", "yoxdur"}}, "own-id-2"));
    EXPECT_TRUE(client->box().j_get("own-id-2").is_null());
    EXPECT_TRUE(client->box().pending().empty());
}

TEST_F(OfflineSaleTest, AReplayedRowRunsAsTheUserWhoQueuedItWhenTheServerKnowsThemOnThisComputer) {
    {
        // This client is gone at the end of the block; what matters is that the login went through
        // the server, which kassa2 below never does.
        auto kassir = open_client();  // kassa1 has logged in on this computer through the server
    }
    auto client = open_client("admin1", "123");
    on_window([&] {
        // Known to the server but never logged in on this computer, which is the one difference
        // between this user's row and the other two.
        store->add_user("kassa2", "pass22", "Kassir", "Aygün");
        return Record();
    });
    auto& box = client->box();
    box.put("audit", Record::array({"lan_replay", "bir"}), Record::object(), "r1", {{"username", "kassa1"}});
    box.put("audit", Record::array({"lan_replay", "iki"}), Record::object(), "r2", {{"username", "kassa2"}});
    box.put("audit", Record::array({"lan_replay", "üç"}), Record::object(), "r3", {{"username", "admin1"}});
    // Two of three are sent: the refused r2 in the middle does not hold back r3 behind it.
    EXPECT_EQ(client->flush(), 2);
    const Records written = on_window([&] {
        Record out = Record::array();
        for (const Record& r : store->list_audit(nullptr, nullptr, nullptr, "lan_replay")) out.push_back(r);
        return out;
    });
    // Keyed by the detail text, so the order in which the audit rows are listed does not matter.
    std::map<std::string, std::string> by_detail;
    for (const Record& r : written) by_detail[text_of(r["details"])] = text_of(r["username"]);
    EXPECT_EQ(by_detail, (std::map<std::string, std::string>{{"bir", "kassa1"}, {"üç", "admin1"}}));
    const auto failed = box.failed();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].id, "r2");
    EXPECT_EQ(failed[0].error,
              "PermissionError: Növbədəki əməliyyatın istifadəçisi (kassa2) bu kompüterdə serverlə daxil olmayıb");

    // A user deactivated on the server meanwhile is refused too.
    on_window([&] {
        store->set_actor("admin1", "Admin");
        store->set_active("kassa1", false);
        return Record();
    });
    box.put("audit", Record::array({"lan_replay", "dörd"}), Record::object(), "r4", {{"username", "kassa1"}});
    // A pass the heartbeat runs at that moment may take the row instead of this one.
    std::string r4_error = "<not failed>";
    // Tries for up to five seconds and looks in the failed rows each time. The result of flush is
    // not checked, since it does not count a row that another pass took.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         r4_error == "<not failed>" && std::chrono::steady_clock::now() < end;) {
        client->flush();
        for (const auto& row : box.failed())
            if (row.id == "r4") r4_error = row.error;
        if (r4_error == "<not failed>") std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(r4_error, "PermissionError: İstifadəçi aktiv deyil: kassa1");
}

}  // namespace
}  // namespace varokan::testing
