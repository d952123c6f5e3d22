#include "store/bonus_rules.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "store/money.h"

namespace varokan::bonus {

namespace {

using ProductLookup = std::function<const Record*(const std::string&)>;

// The amount of a sale line: its net, or price × quantity when the net was not kept.
double line_net(const Record& item) {
    const Record& net = member(item, "net");
    if (!net.is_null()) return number_of(net, 0.0);
    return round2(number_of(member(item, "price"), 0.0) * number_of(member(item, "quantity"), 0.0));
}

bool takes_part(const Record& flag) { return flag.is_null() || truth_of(flag); }

// The bonus line of one sale item. The category and bonus flag come from the product
// when it is known, else from the item itself.
Record bonus_line(const Record& item, const Record* product) {
    const Record& source = product ? *product : item;
    return Record{{"pid", text_of(member(item, "product_id"))},
                  {"net", line_net(item)},
                  {"qty", number_of(member(item, "quantity"), 0.0)},
                  {"cat", text_of(member(source, "category"))},
                  {"elig", takes_part(member(source, "bonus_eligible")) ? 1 : 0}};
}

Record lines_of(const Record& items, const ProductLookup& find) {
    Record lines = Record::array();
    if (!items.is_array()) return lines;
    for (const Record& item : items) {
        lines.push_back(bonus_line(item, find(text_of(member(item, "product_id")))));
    }
    return lines;
}

ProductLookup shop_products(BonusSettings& shop) {
    return [&shop](const std::string& pid) { return shop.product(pid); };
}

// Products by id text, from a list of product records or a map keyed by id.
std::unordered_map<std::string, const Record*> index_products(const Record& products) {
    std::unordered_map<std::string, const Record*> index;
    if (products.is_array()) {
        for (const Record& p : products) index.emplace(text_of(member(p, "id")), &p);
    } else if (products.is_object()) {
        for (const auto& [id, p] : products.items()) index.emplace(id, &p);
    }
    return index;
}

double number_at(const Record& line, const char* key) { return number_of(member(line, key), 0.0); }

double setting(BonusSettings& shop, const char* key) {
    return number_of(member(shop.bonus_settings(), key), 0.0);
}

// Does the sale earn a customer bonus at all: a customer, the feature on and the total
// reaching the shop's minimum receipt.
bool customer_earns(BonusSettings& shop, double total, bool has_customer) {
    if (!has_customer || !shop.feature("customer_bonus")) return false;
    return round2(total) >= setting(shop, "customer_min");
}

// Customer bonus of the lines, unrounded: each bonus-eligible line with a positive net
// earns its category's bonus percent, or the shop's percent when the category has none.
double customer_part(BonusSettings& shop, const Record& lines) {
    const double shop_pct = customer_bonus_pct(shop);
    const Record rules = shop.cat_rules();
    double sum = 0.0;
    for (const Record& line : lines) {
        const double net = number_at(line, "net");
        if (net <= 0 || !takes_part(member(line, "elig"))) continue;
        const double cat_pct =
            number_of(member(member(rules, text_of(member(line, "cat"))), "bonus"), 0.0);
        sum += net * (cat_pct > 0 ? cat_pct : shop_pct) / 100.0;
    }
    return sum;
}

// Seller bonus of the lines, unrounded. A product's own rule pays whether or not the
// product takes part in customer bonuses: an amount per unit sold, or a percent of the
// net; other lines earn the shop's seller percent when they are bonus-eligible.
double seller_part(BonusSettings& shop, const Record& lines) {
    const Record rules = shop.feature("cashier_bonus") ? shop.seller_bonus_items() : Record::object();
    const double shop_pct = cashier_bonus_pct(shop);
    double sum = 0.0;
    for (const Record& line : lines) {
        const double net = number_at(line, "net");
        const Record& rule = member(rules, text_of(member(line, "pid")));
        if (rule.contains("amt")) {
            if (net > 0) sum += std::max(0.0, number_at(line, "qty")) * number_at(rule, "amt");
        } else if (rule.contains("pct")) {
            sum += std::max(0.0, net) * number_at(rule, "pct") / 100.0;
        } else if (net > 0 && takes_part(member(line, "elig"))) {
            sum += net * shop_pct / 100.0;
        }
    }
    return sum;
}

}  // namespace

// The technician's switch "customer_bonus" turns the whole customer bonus off, as
// "cashier_bonus" does for the seller bonus; the stored percents are kept.
double customer_bonus_pct(BonusSettings& shop) {
    if (!shop.feature("customer_bonus")) return 0.0;
    return setting(shop, "customer_pct");
}

double cashier_bonus_pct(BonusSettings& shop) {
    if (!shop.feature("cashier_bonus")) return 0.0;
    return setting(shop, "cashier_pct");
}

Amounts calc_bonuses(BonusSettings& shop, double total, bool has_customer, const Record& base,
                     const Record& lines) {
    if (lines.is_array()) return calc_bonuses_lines(shop, total, has_customer, lines);
    // Without lines both bonuses are percents of the bonus-eligible amount (the whole
    // total when no base is given); a negative amount earns nothing.
    const double amount = std::max(0.0, base.is_null() ? total : number_of(base, total));
    const double customer =
        customer_earns(shop, total, has_customer) ? amount * customer_bonus_pct(shop) / 100.0 : 0.0;
    return {round2(customer), round2(amount * cashier_bonus_pct(shop) / 100.0)};
}

Amounts calc_bonuses_lines(BonusSettings& shop, double total, bool has_customer,
                           const Record& lines) {
    const double customer =
        customer_earns(shop, total, has_customer) ? customer_part(shop, lines) : 0.0;
    return {round2(customer), round2(seller_part(shop, lines))};
}

Records bonus_lines(const Record& items, const Record& products) {
    const auto index = index_products(products);
    const Record lines = lines_of(items, [&](const std::string& pid) -> const Record* {
        auto it = index.find(pid);
        return it == index.end() ? nullptr : it->second;
    });
    return lines.get<Records>();
}

double bonus_base(BonusSettings& shop, const Record& items) {
    const Record lines = lines_of(items, shop_products(shop));
    double sum = 0.0;
    for (const Record& line : lines) {
        if (takes_part(line["elig"])) sum += line["net"].get<double>();
    }
    return round2(sum);
}

// A returned line with a high per-product bonus takes its own bonus with it.
double kept_seller_bonus(BonusSettings& shop, const Record& sale, const Record& kept, double ratio) {
    const double old_bonus = number_of(member(sale, "cashier_bonus"), 0.0);
    if (old_bonus <= 0) return 0.0;
    const ProductLookup find = shop_products(shop);
    const double whole = seller_part(shop, lines_of(member(sale, "items"), find));
    const double share = whole > 0 ? seller_part(shop, lines_of(kept, find)) / whole : ratio;
    if (!std::isfinite(share)) return 0.0;
    return round2(old_bonus * std::clamp(share, 0.0, 1.0));
}

}  // namespace varokan::bonus
