// Pricing of carts: discount rules, automatic discounts, role discount limits, cart totals
// and the sale lines of a cart with the cart discount and bonus payment spread over them.
// Pure functions: no store, no database.
//
// A DiscountRule is a record {"type": "percent" | "amount", "value": number} with the
// optional marks "promo" (automatic; does not count against a role's limit) and "cat".
// A CartLine is a record {"product": Product, "quantity": number, "disc": DiscountRule?, ...}.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "store/money.h"
#include "store/record.h"

namespace varokan {

// Built-in manual discount limit per role, in percent of the subtotal.
extern const std::map<std::string, double> MAX_DISCOUNT_PCT;

// Discount amount of a rule on a base amount.
double calc_discount(const Record& rule, double base);
// Discount amount of one cart line from its own rule.
double line_discount(const Record& item);
// What one cart line costs after its own discount, to the qəpik, exactly as the cart charges
// it: the figure a price check shows for the line.
double line_net(const Record& item);
// The CartTotals record of a cart under a cart rule and a bonus payment.
Record cart_totals(const Record& cart, const Record& cart_rule, double bonus = 0.0);
// The automatic discount rule of a product entering the cart, or null.
Record auto_disc(const Record& product, double promo = 0.0, const Record& cat_rules = nullptr);
// Role → manual discount limit, from the stored `disc_limits` text.
std::map<std::string, double> discount_limits(const std::string& raw = "");
// The refusal text when the cart's manual discount exceeds the role's limit.
std::optional<std::string> discount_limit_error(const std::string& role, const Record& totals,
                                                std::optional<double> limit = std::nullopt);
// Short number text: at most four decimals, trailing zeros dropped.
std::string num_txt(const Record& v);
// The sale lines of a cart and its totals.
std::pair<Records, Record> build_sale_items(const Record& cart, const Record& cart_rule,
                                            double bonus = 0.0);

}  // namespace varokan
