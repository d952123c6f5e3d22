/*
 * Builds the world the branch tests run in and takes it down again: a live relay process, two
 * shops with a database each, and the handshake that puts both into one network. The handshake
 * runs both sides from one thread, in turns, so each call finds what the other side has just left
 * on the relay.
 */
#include "tests/filial/relay_fixture.h"

#include "net/filial/membership.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/product_fields.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

Shop::Shop(const std::string& name) {
    store = open_store("market", dir.file("varokan_market.db"));
    store->save_settings(Record{{"shop_name", name}});
}

// Members go in reverse order of declaration, so the closed store is destroyed before the folder
// that holds its database.
Shop::~Shop() {
    if (store) store->close();
}

// Stock is not in the record given to add_product; it is set once the id exists, and the list is
// reloaded after both writes.
std::string Shop::add(const std::string& name, double price, double stock, const std::string& barcode) {
    Record p = PRODUCT_DEFAULTS;
    p["name"] = name;
    p["price"] = price;
    p["barcode"] = barcode;
    const std::string id = store->add_product(p);
    set_stock(*store, id, stock);
    store->reload_products();
    return id;
}

void RelayTest::SetUp() {
    init_store_module(true);
    set_data_dir(data.path().string());
    // The constructor also installs the relay settings, and throws if the relay gives no port.
    relay = std::make_unique<RelayProcess>();
    centre = std::make_unique<Shop>("Mərkəz");
    branch = std::make_unique<Shop>("Nərimanov");
}

void RelayTest::TearDown() {
    centre.reset();
    branch.reset();
    relay.reset();
    // These settings are shared by the whole program and would otherwise still name the stopped
    // relay in the next test.
    filial::set_relay_settings(std::nullopt);
}

void RelayTest::link_both() { link_shops(*centre, *branch); }

// A failed ASSERT leaves only this function; when it was called from SetUp, GoogleTest then skips
// the test body.
void link_shops(Shop& centre, Shop& branch) {
    using namespace filial;
    ASSERT_EQ(create(*centre.store, "Şəbəkə", "Mərkəz")["ok"], true);
    const Record inv = invite_new(*centre.store, "Nərimanov");
    ASSERT_EQ(inv["ok"], true) << inv.dump();
    ASSERT_EQ(join_start(*branch.store, text_of(inv["code"]))["ok"], true);
    Record list = requests_pending(*centre.store);  // offers the centre's value
    ASSERT_EQ(list["items"].size(), 1u);
    const Record offered = join_poll(*branch.store);  // takes it and reveals A
    ASSERT_EQ(offered["status"], "offered");
    // The centre has to ask again: its first look came before the branch's poll, and only now is
    // the request ready to answer.
    list = requests_pending(*centre.store);
    const Record it = list["items"][0];
    ASSERT_EQ(it["state"], "ready");
    ASSERT_EQ(it["check"], offered["check"]);
    ASSERT_EQ(request_answer(*centre.store, text_of(it["rid"]), text_of(it["A"]), true)["ok"], true);
    ASSERT_EQ(join_poll(*branch.store)["status"], "approved");
    ASSERT_TRUE(on(*branch.store));
}

}  // namespace varokan::testing
