/*
 * Puts a test on an open restaurant store with the clock set to a fixed moment, and fills the
 * database for it. SetUp has to run first, since the helpers work through the store it leaves
 * open. Products, recipe lines and staff are written wholly or partly by plain SQL, while sales
 * and staff logins pass through the store's own methods. The ids that make and add_staff return
 * are what later calls refer to.
 */
#include "tests/restaurant/store/restoran_fixture.h"

#include "restaurant/store/staff_session.h"
#include "store/clock.h"
#include "store/editions.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

void RestoranTest::SetUp() {
    StoreTest::SetUp();
    // Comes before open, so that the mode name "restoran" leads to the restaurant store.
    restaurant::register_restoran_store();
    set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
    open("restoran");
}

void RestoranTest::add_user(const std::string& username, const std::string& role) {
    sql("INSERT INTO users(username, salt, password_hash, role, full_name) "
        "VALUES (?, '00', '00', ?, ?)",
        {username, role, username});
}

std::string RestoranTest::make(const std::string& name, const std::string& kind,
                               const std::string& unit, double cost, double stock, double yield) {
    const std::string id = store->add_product({{"name", name}, {"unit", unit}, {"cost", cost}});
    sql("UPDATE products SET rs_kind = ?, unit = ?, stock = ?, rs_yield = ? WHERE id = ?",
        {kind, unit, stock, yield, id});
    // The UPDATE went past the store, so its product list has to be read again to show these
    // values.
    store->reload_products();
    return id;
}

void RestoranTest::line(const std::string& owner, const std::string& ingredient, double gross,
                        int sort) {
    sql("INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, sort) "
        "VALUES (?, ?, ?, ?, ?)",
        {owner, ingredient, gross, gross, sort});
}

Record RestoranTest::sell(const std::string& pid, double qty, const Record& created_at) {
    const Record* p = store->product_by_id(pid);
    const std::string name = p ? text_of((*p)["name"]) : "?";
    Record item = {{"product_id", pid}, {"name", name}, {"price", 1.0}, {"quantity", qty}};
    // With the price fixed at 1.0 the total equals the quantity: selling 2.5 gives a total of 2.5.
    return store->add_sale(Record::array({item}), qty, "Nəğd", "Kassir Bir", "kassir1", nullptr,
                           nullptr, nullptr, created_at);
}

double RestoranTest::stock(const std::string& pid) { return stock_of(*store, pid); }

std::string RestoranTest::add_staff(const std::string& name, const std::string& role,
                                    const std::string& pin, bool active) {
    const auto [salt, hash] = restaurant::_pin_hash(pin);
    const std::string id = uid();
    sql("INSERT INTO rs_staff (id, name, role, pin_salt, pin_hash, active, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, '2025-03-01T09:00:00')",
        {id, name, role, salt, hash, active ? 1 : 0});
    return id;
}

Record RestoranTest::staff(const std::string& name, const std::string& role,
                           const std::string& pin) {
    // Each member gets a PIN of its own unless the test names one.
    static int next_pin = 4100;
    // The counter is static, so unnamed PINs run 4100, 4101 and on through the whole process,
    // across tests.
    const std::string code = pin.empty() ? std::to_string(next_pin++) : pin;
    add_staff(name, role, code);
    return rs().rs_staff_login(code);
}

Records RestoranTest::moves() {
    return store->conn().query(
        "SELECT created_at, product_id, delta, source_id FROM rs_stock_moves ORDER BY id");
}

}  // namespace varokan::testing
