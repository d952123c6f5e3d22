// The bonuses a sale earns, computed from the shop's bonus settings and the sale's lines
// alone: the customer's bonus (the shop's percent, or the category's own percent line by
// line) and the seller's bonus (per-product amounts or percents, else the shop's seller
// percent). The store computes them over its own settings; a LAN till whose server is away
// computes them with the same functions over the settings its server last gave it.
//
// A bonus line is {"pid", "net", "qty", "cat", "elig"}: the product id, the line's amount
// after all its discounts, its quantity, the product's category and whether the product
// takes part in bonuses (1 when unknown).
//
// Threads: any thread; no shared state.
#pragma once

#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::bonus {

// What the computations read of the shop. Each is asked only when a computation needs it,
// so a sale without a customer never reads the customer's settings.
class BonusSettings {
  public:
    virtual ~BonusSettings() = default;
    // Whether the technician's switches leave the feature on ("customer_bonus",
    // "cashier_bonus").
    virtual bool feature(const std::string& name) = 0;
    // {"customer_pct", "customer_min", "cashier_pct"} as the store's `bonus_settings` gives it.
    virtual Record bonus_settings() = 0;
    // Category name -> {"disc", "bonus"}, as the store's `cat_rules` gives it.
    virtual Record cat_rules() = 0;
    // Product id -> {"amt"} or {"pct"}, as the store's `seller_bonus_items` gives it.
    virtual Record seller_bonus_items() = 0;
    // The product of that id in the shop's product list; null when it has none. The record
    // stays valid while the settings object lives.
    virtual const Record* product(const std::string& pid) = 0;
};

using Amounts = std::pair<double, double>;  // (customer bonus, seller bonus)

// The shop's percents, 0 while their switch is off.
double customer_bonus_pct(BonusSettings& shop);
double cashier_bonus_pct(BonusSettings& shop);

// Both bonuses of a sale of `total`: from its bonus lines when `lines` is a list, else as
// percents of `base` (the whole total when null). A customer bonus needs a customer, its
// switch on and the total reaching the shop's minimum receipt. Each rounded to 0.01.
Amounts calc_bonuses(BonusSettings& shop, double total, bool has_customer, const Record& base,
                     const Record& lines);
Amounts calc_bonuses_lines(BonusSettings& shop, double total, bool has_customer,
                           const Record& lines);

// The rounded net of the sale items whose products take part in bonuses.
double bonus_base(BonusSettings& shop, const Record& items);

// The bonus lines of sale items; the category and bonus flag come from `products` (a list of
// product records or a map by id) when it holds the line's product, else from the item.
Records bonus_lines(const Record& items, const Record& products);

// The seller bonus that stays with the lines `kept` of a partly returned `sale`: the old
// bonus scaled by the kept lines' share of the sale's seller bonus under the present rules,
// or by `ratio` (the kept share of the money) when those rules give the sale none.
double kept_seller_bonus(BonusSettings& shop, const Record& sale, const Record& kept, double ratio);

}  // namespace varokan::bonus
