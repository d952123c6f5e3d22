// Sample goods of the retail and restaurant editions and random sample sales over them,
// for a new database when the sample-data switch is on.
#include "store/demo_data.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "store/barcode_rules.h"
#include "store/clock.h"
#include "store/demo_draws.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/payment_methods.h"

namespace varokan {

namespace {

struct SampleProduct {
    const char* id;
    const char* name;
    const char* category;
    double price;
    double cost;
    int stock;
    int min_stock;
    const char* unit;
    const char* type;
};

// Two of them (Banan, Dolma) start below their minimum, so the low-stock lists show something.
constexpr SampleProduct kSamples[] = {
    {"p1", "Çörək", "Un məmulatları", 0.6, 0.35, 40, 10, "ədəd", "market"},
    {"p2", "Süd 1L", "Süd məhsulları", 1.8, 1.2, 25, 8, "ədəd", "market"},
    {"p3", "Pendir 500g", "Süd məhsulları", 4.5, 3.0, 15, 5, "ədəd", "market"},
    {"p4", "Alma 1kg", "Meyvə", 2.2, 1.5, 30, 10, "kq", "market"},
    {"p5", "Banan 1kg", "Meyvə", 2.5, 1.7, 8, 10, "kq", "market"},
    {"p6", "Su 0.5L", "İçki", 0.7, 0.3, 100, 20, "ədəd", "market"},
    {"p7", "Kofe 200g", "İçki", 5.0, 3.2, 18, 5, "ədəd", "market"},
    {"p8", "Makaron 500g", "Un məmulatları", 1.2, 0.7, 35, 10, "ədəd", "market"},
    {"r1", "Pide", "Fast food", 3.5, 1.8, 50, 10, "porsiya", "restaurant"},
    {"r2", "Lavash", "Fast food", 4.0, 2.0, 40, 10, "porsiya", "restaurant"},
    {"r3", "Dönər", "Fast food", 2.8, 1.4, 60, 15, "porsiya", "restaurant"},
    {"r4", "Çay", "İçki", 0.5, 0.15, 200, 30, "stəkan", "restaurant"},
    {"r5", "Plov", "Milli yemək", 5.5, 2.8, 25, 8, "porsiya", "restaurant"},
    {"r6", "Dolma", "Milli yemək", 6.0, 3.2, 6, 8, "porsiya", "restaurant"},
    {"r7", "Şorba", "Milli yemək", 2.5, 1.2, 30, 10, "porsiya", "restaurant"},
    {"r8", "Salat", "Salat", 2.0, 0.9, 20, 8, "porsiya", "restaurant"},
};

// Shop goods carry Azerbaijani (476) EAN-13 codes numbered by their row in the whole table,
// so a code never depends on which edition asked.
std::string sample_barcode(size_t row) {
    char twelve[16];
    std::snprintf(twelve, sizeof twelve, "476%09zu", row);
    return twelve + std::string(1, ean13_check_digit(twelve));
}

Record sample_record(const SampleProduct& s, size_t row) {
    const bool shop_goods = std::string(s.type) == "market";
    return {{"id", s.id},          {"name", s.name},
            {"category", s.category}, {"price", s.price},
            {"cost", s.cost},      {"stock", s.stock},
            {"min_stock", s.min_stock}, {"unit", s.unit},
            {"type", s.type},      {"barcode", shop_goods ? sample_barcode(row) : ""}};
}

// One sample sale at `when`: each product joins the pool on an even chance (the first three
// when none did), then one to three of the pool, each one to three times.
Record sample_sale(DemoDraws& rnd, const Records& products, const std::string& when) {
    Records pool;
    for (const Record& p : products)
        if (rnd.unit() > 0.5) pool.push_back(p);
    if (pool.empty()) pool.assign(products.begin(), products.begin() + std::min<size_t>(3, products.size()));
    const size_t lines = std::min<size_t>(static_cast<size_t>(rnd.whole(1, 3)), pool.size());
    Record items = Record::array();
    double total = 0;
    for (size_t i : rnd.sample(pool.size(), lines)) {
        const Record& p = pool[i];
        const int qty = rnd.whole(1, 3);
        const double price = p.value("price", 0.0);
        total += price * qty;
        items.push_back({{"product_id", p["id"]},
                         {"name", p["name"]},
                         {"price", price},
                         {"quantity", qty},
                         {"net", money(price * qty)}});
    }
    total = money(total);
    const std::string id = uid();
    return {{"id", id},
            {"items", items},
            {"total", total},
            {"subtotal", total},
            {"payment_method", payment_method_text(rnd.whole(0, 1) ? PaymentMethod::Card : PaymentMethod::Cash)},
            {"created_at", when},
            {"cashier", "Admin"},
            {"cashier_username", "admin1"},
            {"status", "completed"}};
}

}  // namespace

Records seed_products(const std::optional<std::string>& mode) {
    std::string type;
    if (mode && !mode->empty()) {
        auto it = PRODUCT_TYPE.find(*mode);
        if (it == PRODUCT_TYPE.end()) return {};
        type = it->second;
    }
    Records out;
    for (size_t i = 0; i < std::size(kSamples); ++i)
        if (type.empty() || type == kSamples[i].type) out.push_back(sample_record(kSamples[i], i + 1));
    return out;
}

// Every new database gets other sales: the generator is seeded afresh. Without goods there
// is nothing to sell, and no empty sale is made.
Records seed_sales(const Records& products) {
    Records sales;
    if (products.empty()) return sales;
    DemoDraws rnd(std::random_device{}());
    const TimePoint at = now();
    for (int days_ago = 6; days_ago >= 0; --days_ago) {
        const std::string when = iso_micro(at - std::chrono::hours(24 * days_ago));
        for (int n = rnd.whole(3, 7); n > 0; --n) sales.push_back(sample_sale(rnd, products, when));
    }
    return sales;
}

}  // namespace varokan
