// A market store for the period report tests: sales, their lines, refunds and gift-card
// moves written straight into the tables at the times a test names, as the till and the
// refund would have left them.
#pragma once

#include <string>
#include <vector>

#include "store/clock.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

// One sale line: product id (empty for none), name, price, quantity, and the net amount and
// unit cost stored on it (null for none).
struct ShopLine {
    std::string pid, name;
    double price = 0, qty = 0;
    Record net = nullptr, cost = nullptr;
    std::string barcode = "";
};

// A completed sale `id` of `store` recorded at `at` of `total`, paid in cash, with its
// lines; `more` adds or replaces columns of the sale.
inline void insert_sale(DataStore& store, const std::string& id, const std::string& at, double total,
                        const std::vector<ShopLine>& lines = {}, const Record& more = Record::object()) {
    Record row{{"id", id},          {"created_at", at},      {"total", total},
               {"subtotal", total}, {"status", "completed"}, {"cash_part", total},
               {"card_part", 0}};
    for (const auto& [k, v] : more.items()) row[k] = v;
    insert_row(store, "sales", row);
    for (const ShopLine& l : lines)
        insert_row(store, "sale_items",
                   {{"sale_id", id},
                    {"product_id", l.pid.empty() ? Record() : Record(l.pid)},
                    {"name", l.name},
                    {"price", l.price},
                    {"quantity", l.qty},
                    {"net", l.net},
                    {"cost", l.cost},
                    {"barcode", l.barcode}});
}

class ReportShopTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2026, 3, 20, 10, 0, 0));
        open("market");
        store->set_actor("admin1", "Aysel Quliyeva");
    }
    // A completed sale `id` recorded at `at` of `total`; `more` adds or replaces columns.
    void sold(const std::string& id, const std::string& at, double total,
              const std::vector<ShopLine>& lines = {}, const Record& more = Record::object()) {
        insert_sale(*store, id, at, total, lines, more);
    }
    // The sale `id` refunded at `at` with `reason`.
    void refund(const std::string& id, const std::string& at, const std::string& reason = "") {
        sql("UPDATE sales SET status = 'refunded', refunded_at = ?, refund_reason = ? WHERE id = ?",
            {at, reason, id});
    }
    void gift_move(const std::string& id, const std::string& at, const std::string& kind,
                   double amount) {
        insert_row(*store, "gift_card_moves",
                   {{"id", id},
                    {"code", "GC" + id},
                    {"created_at", at},
                    {"kind", kind},
                    {"amount", amount}});
    }
};

}  // namespace varokan::testing
