// A market store for the stock document tests, with goods made at a given stock, cost and
// warehouse part, and their stored figures read back.
#pragma once

#include <functional>
#include <string>

#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

class StockFixture : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    std::string goods(const std::string& name, double stock, double cost, double wh = 0,
                      const std::string& unit = "ədəd") {
        Record p = product(name);
        p["unit"] = unit;
        const std::string id = store->add_product(p);
        sql("UPDATE products SET stock = ?, cost = ?, wh_stock = ? WHERE id = ?",
            {stock, cost, wh, id});
        store->reload_products();
        return id;
    }
    // The product's stock as a sale or another screen left it.
    void set_stock(const std::string& id, double stock) {
        sql("UPDATE products SET stock = ? WHERE id = ?", {stock, id});
        store->reload_products();
    }
    double column(const std::string& pid, const std::string& name = "stock") {
        return store->conn().scalar("SELECT " + name + " FROM products WHERE id = ?", {pid});
    }
    // The text of the ValidationError `f` is refused with, or "accepted".
    static std::string refusal_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const ValidationError& e) {
            return e.what();
        }
        return "accepted";
    }
};

}  // namespace varokan::testing
