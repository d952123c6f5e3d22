// A till's cashier across a restart of the server computer's program: the session the
// server's login gave stays valid, so a sale made after the restart is recorded under the
// cashier who logged in, whether the till noticed the server away or not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "net/remote_store.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "tests/net/loopback_server.h"

namespace varokan::testing {
namespace {

class ServerRestart : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        server = std::make_unique<LoopbackServer>();
        tea = text_of(server->on_store([](DataStore& s) {
            s.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            return Record(s.add_product(product("Çay", 2.0)));
        }));
        server->start();
        client = std::make_unique<net::RemoteStore>(server->target(), book, net::LinkTimes{1, 2, 0.3});
        ASSERT_EQ(client->authenticate("kassa1", "pass11")["username"], "kassa1");
    }
    void TearDown() override {
        client.reset();
        server.reset();
        StoreTest::TearDown();
    }
    // A sale as the sale screen makes it, and a journal line whose user the server takes
    // from the session alone.
    std::string sell() {
        const std::string id = sale_only();
        client->audit("Satış yoxlanışı", id);
        return id;
    }
    // The sale alone: what a till can record while its server is away.
    std::string sale_only() {
        const Record line{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
        return text_of(
            client->add_sale(Record::array({line}), 2.0, "Nəğd", "Leyla Kassir", "kassa1")["id"]);
    }
    double stock_of_tea() {
        return server
            ->on_store([&](DataStore& s) {
                return s.conn().scalar("SELECT stock FROM products WHERE id = ?", {tea});
            })
            .get<double>();
    }
    int64_t journal_of(const std::string& who) {
        return server->count("audit_log WHERE action='Satış yoxlanışı' AND username='" + who + "'");
    }
    int64_t sales_of(const std::string& who) {
        return server->count("sales WHERE cashier_username='" + who + "'");
    }

    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<net::RemoteStore> client;
    std::string tea;
};

TEST_F(ServerRestart, ASaleAfterTheServerStartedAgainIsTheLoggedInCashiers) {
    sell();
    // The till's background reads (the first warming of its read cache, the fetch of the
    // products the sale changed) are let finish first, so only the sale below meets the
    // restart.
    client->wait_warmings();
    client->wait_products_synced();
    const int port = server->port();
    server->restart(port);
    // The till never noticed: its next call reaches the new run of the server.
    const std::string sid = sell();
    EXPECT_FALSE(client->offline());
    EXPECT_EQ(server->count("sales WHERE id='" + sid + "' AND cashier_username='kassa1'"), 1);
    EXPECT_EQ(sales_of("kassa1"), 2);
    EXPECT_EQ(journal_of("kassa1"), 2);
}

TEST_F(ServerRestart, ATillThatWentOfflineMeanwhileSellsUnderTheSameCashierWhenBack) {
    const int port = server->port();
    server->stop();
    sale_only();  // recorded offline and queued
    EXPECT_TRUE(client->offline());
    server->restart(port);
    client->link().ping();
    ASSERT_FALSE(client->offline());
    sell();
    // The queued sale reaches the server once the till is back, under the same cashier.
    ASSERT_TRUE(eventually([&] { return sales_of("kassa1") == 2; }));
    EXPECT_EQ(journal_of("kassa1"), 1);
    // Logging out still ends the session for good, across restarts too.
    client->set_actor("", "");
    server->restart(port);
    client->link().ping();
    EXPECT_THROW(sell(), PermissionError);
    EXPECT_EQ(sales_of("kassa1"), 2);
}

TEST_F(ServerRestart, AWriteWhoseAnswerWasLostIsDoneOnceAcrossARestart) {
    const Record line{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", 1}};
    const Record args = Record::array({Record::array({line}), 2.0, "Nəğd", "Leyla Kassir", "kassa1"});
    const Record sale{{"name", "add_sale"}, {"args", args}, {"kwargs", Record::object()}, {"rid", "lost-1"}};
    server->on_store([&](DataStore& s) {
        set_stock(s, tea, 10);
        return Record();
    });
    // The till never heard this answer: it sends the same request again once the server's
    // program has started anew.
    const Record first = client->link().call(sale);
    ASSERT_TRUE(first["result"].contains("id")) << first.dump();
    client->wait_products_synced();
    server->restart(server->port());
    const Record again = client->link().call(sale);
    EXPECT_EQ(again["result"], first["result"]);
    EXPECT_EQ(sales_of("kassa1"), 1);
    EXPECT_DOUBLE_EQ(stock_of_tea(), 9);
    // A new request id is a new sale.
    Record next = sale;
    next["rid"] = "lost-2";
    EXPECT_NE(client->link().call(next)["result"]["id"], first["result"]["id"]);
    EXPECT_EQ(sales_of("kassa1"), 2);
    struct stat st {};
    ASSERT_EQ(::stat((server->folder() + "/lan_answers.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ServerRestart, TheKeptSessionsHoldDigestsOnlyInAnOwnerOnlyFile) {
    const std::string path = server->folder() + "/lan_sessions.json";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const Record kept = Record::parse(read_file_bytes(path));
    ASSERT_EQ(kept.size(), 1u);
    for (const auto& [digest, entry] : kept.items()) {
        EXPECT_EQ(digest.size(), 64u);
        EXPECT_EQ(entry["username"], "kassa1");
        EXPECT_EQ(entry["admin"], false);
    }
    // Nothing of the file is a token the till holds: its device token is not in it.
    const auto paired = book->find("127.0.0.1:" + std::to_string(server->port()));
    ASSERT_TRUE(paired);
    EXPECT_EQ(read_file_bytes(path).find(paired->device_token), std::string::npos);
}

}  // namespace
}  // namespace varokan::testing
