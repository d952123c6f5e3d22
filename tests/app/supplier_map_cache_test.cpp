// The goods screen's product-to-supplier map: a LAN client asks its server once per 45
// seconds and store object, a new store object (another generation, wherever it stands) is
// asked at once, and a computer with its own database reads the map every time.
#include "app/screens/products/supplier_map_cache.h"

#include <gtest/gtest.h>

#include "net/remote_store.h"
#include "store/errors.h"
#include "tests/net/loopback_server.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

void give_supplier(DataStore& s, const std::string& name) {
    try {
        run_sql(s, "INSERT OR IGNORE INTO suppliers (id, name, created_at) VALUES ('s1', '', '2026-01-05')");
        run_sql(s, "UPDATE suppliers SET name = ? WHERE id = 's1'", {name});
        run_sql(s, "UPDATE products SET supplier_id = 's1'");
    } catch (const DbError& e) {
        ADD_FAILURE() << e.sqlite_text();
    }
}

class SupplierMapCacheTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        server = std::make_unique<LoopbackServer>();
        tea = text_of(server->on_store([](DataStore& s) { return Record(s.add_product(product("Çay"))); }));
        server->start();
    }
    void TearDown() override {
        server.reset();
        StoreTest::TearDown();
    }
    std::unique_ptr<net::RemoteStore> client() {
        auto c = std::make_unique<net::RemoteStore>(server->target(), book);
        c->authenticate("admin1", "123");
        return c;
    }
    std::string supplier_of_tea(app::SupplierMapCache& cache, StoreInterface& store) {
        return text_of(member(cache.map_of(store), tea));
    }
    double now = 1000;
    app::SupplierMapCache cache{[this] { return now; }};
    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    std::unique_ptr<LoopbackServer> server;
    std::string tea;
};

TEST_F(SupplierMapCacheTest, ALanClientAsksOncePer45SecondsAndStoreObject) {
    auto first = client();
    EXPECT_EQ(supplier_of_tea(cache, *first), "");
    server->on_store([](DataStore& s) {
        give_supplier(s, "Azər Qida");
        return Record();
    });
    now += 44.9;
    EXPECT_EQ(supplier_of_tea(cache, *first), "") << "kept: no request to the server";
    now += 0.1;
    EXPECT_EQ(supplier_of_tea(cache, *first), "Azər Qida");

    server->on_store([](DataStore& s) {
        give_supplier(s, "Bakı Un");
        return Record();
    });
    // The store opened anew (another server, a reopened store) is another store, even
    // where the old object stood.
    first.reset();
    auto second = client();
    EXPECT_NE(second->generation(), 0u);
    EXPECT_EQ(supplier_of_tea(cache, *second), "Bakı Un");
}

TEST_F(SupplierMapCacheTest, AComputerWithItsOwnDatabaseReadsTheMapEveryTime) {
    DataStore& own = open("market");
    const std::string milk = own.add_product(product("Süd"));
    EXPECT_EQ(text_of(member(cache.map_of(own), milk)), "");
    give_supplier(own, "Azər Qida");
    EXPECT_EQ(text_of(member(cache.map_of(own), milk)), "Azər Qida");
}

}  // namespace
}  // namespace varokan::testing
