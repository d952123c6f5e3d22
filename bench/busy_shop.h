// The sales of a busy shop for a year, for the report benchmarks: 50,000 products in 40
// categories, 200,000 sales of three lines (600,000 lines) over 13 months from 1 February
// 2025, 2 % of them refunded three days later.
#pragma once

#include <cstdio>
#include <string>

#include "shop_catalogue.h"
#include "store/clock.h"

namespace varokan::bench {

constexpr int PRODUCTS = 50000, SALES = 200000, LINES = 3, DAYS = 395;
const char* const YEAR_START = "2025-03-01T00:00:00";
const char* const YEAR_END = "2026-03-01T00:00:00";

// The time of the `i`-th sale, `day_shift` days later.
inline std::string stamp(int i, int day_shift = 0) {
    const Day first{std::chrono::year{2025}, std::chrono::month{2}, std::chrono::day{1}};
    char time[24];
    std::snprintf(time, sizeof time, "T%02d:%02d:%02d", 9 + i % 12, i % 60, (i * 7) % 60);
    return iso_text(add_days(first, static_cast<long>(i) * DAYS / SALES + day_shift)) + time;
}

// The year of sales of the busy shop, written into `store` over its goods `ids`.
inline void fill_busy_sales(DataStore& store, const Texts& ids) {
    Database& db = store.conn();
    db.transaction([&] {
        for (int p = 0; p < PRODUCTS; ++p)
            db.run("UPDATE products SET category = ?, cost = 1.2 WHERE id = ?",
                   {"Kateqoriya " + std::to_string(p % 40), ids[p]});
        for (int i = 0; i < SALES; ++i) {
            const std::string sid = uid();
            const bool refunded = i % 50 == 7;
            db.run(
                "INSERT INTO sales(id, created_at, total, subtotal, discount, cash_part, "
                "card_part, status, refunded_at, payment_method, cashier) "
                "VALUES (?, ?, 7.5, 8, 0.5, 7.5, 0, ?, ?, 'Nəğd', ?)",
                {sid, stamp(i), refunded ? "refunded" : "completed",
                 refunded ? Record(stamp(i, 3)) : Record(), "Kassir " + std::to_string(i % 5)});
            for (int n = 0; n < LINES; ++n) {
                const int p = (i * 7 + n * 13) % PRODUCTS;
                db.run(
                    "INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net, "
                    "cost) "
                    "VALUES (?, ?, ?, 2.5, 1, 2.5, ?)",
                    {sid, ids[p], "Məhsul " + std::to_string(p),
                     n == 2 ? Record() : Record(1.0)});
            }
        }
    });
    store.reload_products();
}

// `folder` names the benchmark's data folder.
struct BusyShop : ShopCatalogue {
    explicit BusyShop(const std::string& folder)
        : ShopCatalogue(folder, PRODUCTS, PRODUCTS, 0, 50.0) {
        fill_busy_sales(*store, ids);
    }
};

}  // namespace varokan::bench
