// The year of stock history the restaurant's stock benchmarks read: 50,000 products (the
// first 5,000 dishes, the others stocked), 300 sales a day over 2025 taking four
// ingredients each, two goods receipts a day (one in twenty cancelled the next morning), a
// daily write-off and a weekly stock count, written straight into the tables. The same
// fixed pseudo-random sequence makes the same history every run; June is the month read.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/database.h"
#include "store/editions.h"

namespace varokan::bench {

inline constexpr int STOCK_PRODUCTS = 50000;
inline constexpr int STOCK_DISHES = 5000;  // the first products; the others hold stock
inline constexpr int STOCK_DAYS = 365;
inline constexpr int STOCK_SALES_PER_DAY = 300;
inline constexpr int STOCK_MOVES_PER_SALE = 4;
inline constexpr int STOCK_RECEIPTS_PER_DAY = 2;
inline constexpr int STOCK_LINES_PER_RECEIPT = 25;
inline constexpr int STOCK_COUNT_LINES = 300;

inline constexpr const char* STOCK_MONTH_START = "2025-06-01T00:00:00";
inline constexpr const char* STOCK_MONTH_END = "2025-07-01T00:00:00";

// A small fixed pseudo-random sequence.
struct StockSequence {
    uint64_t state = 88172645463325252ULL;
    int next(int below) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<int>(state % static_cast<uint64_t>(below));
    }
};

// The moment `second_of_day` seconds into day `day` of 2025 (0 is 1 January).
inline std::string stock_moment(int day, int second_of_day) {
    const TimePoint t =
        local_time(2025, 1, 1) + std::chrono::hours(24 * day) + std::chrono::seconds(second_of_day);
    return iso_seconds(t);
}

// Writes the year into `db` (the caller holds the transaction); the product ids in order.
class StockYear {
  public:
    explicit StockYear(Database& db) : db_(db) {
        add_products();
        add_sales();
        add_receipts();
        add_documents();
    }
    Texts ids;

  private:
    const std::string& stocked() {
        return ids[static_cast<size_t>(STOCK_DISHES + seq_.next(STOCK_PRODUCTS - STOCK_DISHES))];
    }

    void add_products() {
        const char* kinds[] = {"raw", "raw", "raw", "goods", "semi"};
        std::vector<Params> rows;
        for (int i = 0; i < STOCK_PRODUCTS; ++i) {
            ids.push_back(uid());
            rows.push_back({ids.back(), "Məhsul " + std::to_string(i),
                            "Kateqoriya " + std::to_string(i % 40), 1.0 + i % 50, 500.0,
                            i < STOCK_DISHES ? "dish" : kinds[i % 5]});
        }
        db_.run_many(
            "INSERT INTO products(id, name, category, cost, stock, rs_kind, type) "
            "VALUES (?, ?, ?, ?, ?, ?, 'market')",
            rows);
    }

    void add_sales() {
        std::vector<Params> rows;
        for (int day = 0; day < STOCK_DAYS; ++day)
            for (int s = 0; s < STOCK_SALES_PER_DAY; ++s) {
                const std::string at = stock_moment(day, 36000 + s * 150);
                const std::string& dish = ids[static_cast<size_t>(seq_.next(STOCK_DISHES))];
                for (int m = 0; m < STOCK_MOVES_PER_SALE; ++m)
                    rows.push_back({at, stocked(), -0.05 * (1 + m), dish});
            }
        db_.run_many(
            "INSERT INTO rs_stock_moves(created_at, product_id, delta, source_id) "
            "VALUES (?, ?, ?, ?)",
            rows);
    }

    void add_receipts() {
        std::vector<Params> receipts, lines;
        for (int day = 0; day < STOCK_DAYS; ++day)
            for (int r = 0; r < STOCK_RECEIPTS_PER_DAY; ++r) {
                const std::string id = uid();
                const bool cancelled = seq_.next(20) == 0;
                receipts.push_back({id, stock_moment(day, 32400 + r * 3600), "Təchizatçı",
                                    cancelled ? "cancelled" : "completed",
                                    cancelled ? Record(stock_moment(day + 1, 32400)) : Record()});
                for (int l = 0; l < STOCK_LINES_PER_RECEIPT; ++l)
                    lines.push_back({id, stocked(), "Mal", 10.0});
            }
        db_.run_many(
            "INSERT INTO receipts(id, created_at, supplier, status, cancelled_at) "
            "VALUES (?, ?, ?, ?, ?)",
            receipts);
        db_.run_many(
            "INSERT INTO receipt_items(receipt_id, product_id, name, quantity) VALUES (?, ?, ?, ?)",
            lines);
    }

    void add_documents() {
        std::vector<Params> docs, lines;
        auto doc = [&](const std::string& kind, const std::string& at, int count, double delta) {
            const std::string id = uid();
            docs.push_back({id, kind, at});
            for (int l = 0; l < count; ++l)
                lines.push_back({id, stocked(), "Mal", std::abs(delta), delta});
        };
        for (int day = 0; day < STOCK_DAYS; ++day) {
            doc("writeoff", stock_moment(day, 79200), 5, -0.5);
            if (day % 7 == 6) doc("inventory", stock_moment(day, 82800), STOCK_COUNT_LINES, 0.25);
        }
        db_.run_many("INSERT INTO stock_docs(id, kind, created_at) VALUES (?, ?, ?)", docs);
        db_.run_many(
            "INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta) "
            "VALUES (?, ?, ?, ?, ?)",
            lines);
    }

    Database& db_;
    StockSequence seq_;
};

}  // namespace varokan::bench
