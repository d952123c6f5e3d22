// A market store for the goods receipt tests: goods with a chosen stock, warehouse part and
// purchase cost, receipt lines, and the product's stored figures read back.
#pragma once

#include <string>

#include "store/clock.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

class ReceiptStoreTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2026, 3, 1, 10, 0, 0));
        open("market");
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    // A product standing with the given stock, warehouse part and purchase cost.
    std::string goods(const std::string& name, double stock, double cost, double wh = 0) {
        return add_product_with(*store, product(name, 5.0), {{"stock", stock}, {"wh_stock", wh},
                                                             {"cost", cost}});
    }
    static Record line(const std::string& pid, const Record& quantity, const Record& cost,
                       const Record& extra = Record::object()) {
        Record item = {{"product_id", pid}, {"quantity", quantity}, {"cost", cost}};
        for (auto it = extra.begin(); it != extra.end(); ++it) item[it.key()] = it.value();
        return item;
    }
    Record stored(const std::string& pid) {
        return store->conn().query_one(
            "SELECT stock, wh_stock, cost, price FROM products WHERE id = ?", {pid});
    }
    double stock_of(const std::string& pid) { return stored(pid)["stock"].get<double>(); }
    double cost_of(const std::string& pid) { return stored(pid)["cost"].get<double>(); }
    // Records a receipt of `items` and returns its id.
    std::string receive(const Record& items, const std::string& location = "",
                        const Record& supplier_id = nullptr, const Record& paid = 0) {
        return text_of(store->add_receipt(items, "Azərsu", "", "", "Anar", "anar", supplier_id,
                                          paid, location)["id"]);
    }
    // Moves the fake clock on by `seconds`.
    void later(int seconds = 60) { set_fake_now(now() + std::chrono::seconds(seconds)); }
    // The message of the ValidationError `fn` throws, or "no error".
    template <class Fn>
    static std::string refusal(Fn fn) {
        try {
            fn();
        } catch (const ValidationError& e) {
            return e.what();
        }
        return "no error";
    }
};

}  // namespace varokan::testing
