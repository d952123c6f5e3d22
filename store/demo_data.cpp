// Sample products of every edition and random sample sales over them, for
// demonstration databases.
#include "store/demo_data.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>

#include "store/clock.h"
#include "store/editions.h"
#include "store/money.h"

namespace varokan {

namespace {

struct SampleProduct {
    const char* type;
    const char* name;
    const char* category;
    double price;
    double cost;
    double stock;
    double min_stock;
    const char* unit;
};

constexpr SampleProduct kSamples[] = {
    {"market", "Su Sirab 0.5 l", "İçkilər", 0.60, 0.35, 120, 24, "ədəd"},
    {"market", "Coca-Cola 1 l", "İçkilər", 1.80, 1.20, 48, 12, "ədəd"},
    {"market", "Ağ çörək", "Çörək", 0.70, 0.45, 40, 10, "ədəd"},
    {"market", "Süd 1 l", "Süd məhsulları", 2.10, 1.55, 30, 8, "ədəd"},
    {"market", "Kəsmik 250 q", "Süd məhsulları", 2.40, 1.70, 20, 5, "ədəd"},
    {"market", "Pendir motal", "Süd məhsulları", 12.50, 9.00, 8.5, 2, "kq"},
    {"market", "Yumurta (10 ədəd)", "Ərzaq", 3.20, 2.40, 25, 6, "ədəd"},
    {"market", "Şəkər 1 kq", "Ərzaq", 2.30, 1.80, 35, 10, "ədəd"},
    {"market", "Düyü 1 kq", "Ərzaq", 3.50, 2.60, 30, 8, "ədəd"},
    {"market", "Makaron 500 q", "Ərzaq", 1.40, 0.95, 40, 10, "ədəd"},
    {"market", "Çay Azərçay 100 q", "Çay və qəhvə", 3.90, 2.80, 24, 6, "ədəd"},
    {"market", "Şokolad 90 q", "Şirniyyat", 2.20, 1.50, 36, 12, "ədəd"},
    {"restaurant", "Plov", "Əsas yeməklər", 8.00, 3.50, 0, 0, "ədəd"},
    {"restaurant", "Dolma", "Əsas yeməklər", 7.00, 3.00, 0, 0, "ədəd"},
    {"restaurant", "Lülə kabab", "Kabablar", 9.00, 4.20, 0, 0, "ədəd"},
    {"restaurant", "Dovğa", "Şorbalar", 3.50, 1.20, 0, 0, "ədəd"},
    {"restaurant", "Ayran", "İçkilər", 1.50, 0.50, 0, 0, "ədəd"},
    {"restaurant", "Çay dəsti", "İçkilər", 6.00, 1.80, 0, 0, "ədəd"},
    {"geyim", "Kişi köynəyi", "Köynəklər", 35.00, 20.00, 15, 3, "ədəd"},
    {"geyim", "Cins şalvar", "Şalvarlar", 55.00, 32.00, 12, 3, "ədəd"},
    {"geyim", "Qadın ətəyi", "Ətəklər", 40.00, 24.00, 10, 2, "ədəd"},
    {"aptek", "Parasetamol 500 mq", "Ağrıkəsicilər", 1.20, 0.70, 60, 15, "ədəd"},
    {"aptek", "Vitamin C 1000 mq", "Vitaminlər", 8.50, 5.60, 25, 5, "ədəd"},
    {"aptek", "Tibbi maska (50 ədəd)", "Gigiyena", 4.00, 2.30, 30, 10, "ədəd"},
    {"telefon", "Qoruyucu şüşə", "Aksesuarlar", 10.00, 3.00, 40, 10, "ədəd"},
    {"telefon", "USB-C şarj kabeli", "Aksesuarlar", 12.00, 5.00, 30, 8, "ədəd"},
    {"telefon", "Simsiz qulaqcıq", "Audio", 45.00, 28.00, 10, 2, "ədəd"},
};

// EAN-13 check digit of the first twelve digits: weights 1 and 3 from the left.
char ean13_check_digit(const std::string& twelve) {
    int sum = 0;
    for (size_t i = 0; i < twelve.size(); ++i) sum += (twelve[i] - '0') * (i % 2 ? 3 : 1);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Sample goods carry Azerbaijani (476) EAN-13 codes numbered by their place in the table.
std::string sample_barcode(size_t index) {
    char twelve[16];
    std::snprintf(twelve, sizeof twelve, "47600001%04zu", index + 1);
    return twelve + std::string(1, ean13_check_digit(twelve));
}

// Fixed ids, so that the sample list is the same at every call.
std::string sample_id(size_t index) {
    char id[16];
    std::snprintf(id, sizeof id, "de%010zu", index + 1);
    return id;
}

Record sample_record(const SampleProduct& s, size_t index) {
    const bool shop_goods = std::string(s.type) == "market";
    return {{"id", sample_id(index)},   {"name", s.name},
            {"category", s.category},   {"price", s.price},
            {"cost", s.cost},           {"stock", s.stock},
            {"min_stock", s.min_stock}, {"unit", s.unit},
            {"type", s.type},           {"barcode", shop_goods ? sample_barcode(index) : ""}};
}

using Rng = std::mt19937;

int pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Sorted random sale times on the day `days_ago` days before today, in opening hours
// (09:00 to 21:00) and never later than now.
std::vector<TimePoint> sale_times(Rng& rng, int days_ago, int count) {
    using std::chrono::seconds;
    const std::string today = iso_date(now());
    int y, m, d;
    civil_from_days(days_from_civil(std::stoi(today.substr(0, 4)), std::stoi(today.substr(5, 2)),
                                    std::stoi(today.substr(8, 2))) -
                        days_ago,
                    y, m, d);
    const TimePoint midnight = local_time(y, m, d);
    TimePoint from = midnight + std::chrono::hours(9);
    TimePoint to = days_ago == 0 ? std::min(now(), midnight + std::chrono::hours(21))
                                 : midnight + std::chrono::hours(21);
    if (to < from) from = midnight;
    const auto span = std::chrono::duration_cast<seconds>(to - from).count();
    std::vector<TimePoint> times;
    for (int i = 0; i < count; ++i)
        times.push_back(from + seconds(std::uniform_int_distribution<long long>(0, span)(rng)));
    std::sort(times.begin(), times.end());
    return times;
}

Record sample_sale(Rng& rng, const Records& products, TimePoint when) {
    std::vector<size_t> order(products.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::shuffle(order.begin(), order.end(), rng);
    const size_t lines = std::min<size_t>(products.size(), static_cast<size_t>(pick(rng, 1, 3)));
    Record items = Record::array();
    double total = 0;
    for (size_t i = 0; i < lines; ++i) {
        const Record& p = products[order[i]];
        const int qty = pick(rng, 1, 3);
        const double price = p.value("price", 0.0);
        const double net = round2(price * qty);
        total += net;
        items.push_back({{"product_id", p["id"]},
                         {"name", p["name"]},
                         {"price", price},
                         {"quantity", qty},
                         {"net", net}});
    }
    total = round2(total);
    return {{"id", uid()},
            {"items", items},
            {"total", total},
            {"subtotal", total},
            {"payment_method", pick(rng, 0, 1) ? "Kart" : "Nəğd"},
            {"created_at", iso_micro(when)},
            {"cashier", "Admin"},
            {"cashier_username", "admin1"},
            {"status", "completed"}};
}

}  // namespace

Records seed_products(const std::optional<std::string>& mode) {
    std::string type;
    if (mode) {
        auto it = PRODUCT_TYPE.find(*mode);
        if (it == PRODUCT_TYPE.end()) return {};
        type = it->second;
    }
    Records out;
    for (size_t i = 0; i < std::size(kSamples); ++i)
        if (type.empty() || type == kSamples[i].type) out.push_back(sample_record(kSamples[i], i));
    return out;
}

Records seed_sales(const Records& products) {
    Records sales;
    if (products.empty()) return sales;
    Rng rng(std::random_device{}());
    for (int days_ago = 6; days_ago >= 0; --days_ago)
        for (TimePoint when : sale_times(rng, days_ago, pick(rng, 3, 7)))
            sales.push_back(sample_sale(rng, products, when));
    return sales;
}

}  // namespace varokan
