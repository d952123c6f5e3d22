// The fixed tables of the demo shop: its goods in nine categories with their sizes, its six
// suppliers and which categories each delivers, its staff and its 45 customers.
//
// Threads: any thread; fixed tables.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace varokan {

struct DemoGood {
    std::string name;
    double price;      // manat
    std::string unit;  // "ədəd" or "kq"
    int ex;            // 1: perishable, given an expiry date
    int pop;           // popularity, 1 to 5
};

struct DemoCategory {
    std::string name;
    std::vector<DemoGood> goods;
};

// The goods table, categories and rows in the order the build walks them (78 rows).
const std::vector<DemoCategory>& demo_goods();
// A category's size variants: (suffix with its leading blank, price factor), in order.
const std::vector<std::pair<std::string, double>>& demo_sizes(const std::string& category);
// The six suppliers, in the order their index gives.
const std::vector<std::string>& demo_suppliers();
// The supplier index of a category (3, the wholesaler, for one not in the map).
int demo_supplier_of(const std::string& category);

struct DemoPerson {
    std::string login, full_name;
};
const std::vector<DemoPerson>& demo_cashiers();
const std::vector<std::string>& demo_sellers();
const std::vector<std::string>& demo_customer_names();

inline constexpr const char* DEMO_SHOP_NAME = "Demo Market";
inline constexpr const char* DEMO_SHOP_ADDRESS = "Nəsimi r., Azadlıq pr. 45";
inline constexpr const char* DEMO_SHOP_PHONE = "012 555 44 33";

}  // namespace varokan
