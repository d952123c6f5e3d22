// Pricing of carts: discount rules, automatic discounts, role discount limits, cart totals
// and the sale lines of a cart with the cart discount and bonus payment spread over them.
// Pure functions: no store, no database.
//
// Pricing works on the typed cart of cart.h; the record-taking forms read the records into
// it first. A DiscountRule record is {"type": "percent" | "amount", "value": number} with
// the optional marks "promo" (automatic; does not count against a role's limit) and "cat".
//
// Threads: any thread; no shared state.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "store/cart.h"
#include "store/money.h"
#include "store/record.h"

namespace varokan {

// Built-in manual discount limit per role, in percent of the subtotal.
extern const std::map<std::string, double> MAX_DISCOUNT_PCT;

// Discount amount of a rule on a base amount.
double calc_discount(const std::optional<DiscountRule>& rule, double base);
// Discount amount of one cart line from its own rule.
double line_discount(const CartLine& line);
// What one cart line costs after its own discount, to the qəpik, exactly as the cart charges
// it: the figure a price check shows for the line.
double line_net(const CartLine& line);
// The totals of a cart under a cart rule and a bonus payment.
CartTotals cart_totals(const Cart& cart, const std::optional<DiscountRule>& cart_rule,
                       double bonus = 0.0);
// The sale lines of a cart, one per line in cart order, and its totals.
std::pair<SaleItems, CartTotals> build_sale_items(const Cart& cart,
                                                  const std::optional<DiscountRule>& cart_rule,
                                                  double bonus = 0.0);

// The same on records, for callers that hold a cart as records.
double calc_discount(const Record& rule, double base);
double line_discount(const Record& item);
double line_net(const Record& item);
Record cart_totals(const Record& cart, const Record& cart_rule, double bonus = 0.0);
std::pair<Records, Record> build_sale_items(const Record& cart, const Record& cart_rule,
                                            double bonus = 0.0);

// The automatic discount rule of a product entering the cart, or null.
Record auto_disc(const Record& product, double promo = 0.0, const Record& cat_rules = nullptr);
// Role → manual discount limit, from the stored `disc_limits` text.
std::map<std::string, double> discount_limits(const std::string& raw = "");
// The refusal text when the cart's manual discount exceeds the role's limit.
std::optional<std::string> discount_limit_error(const std::string& role, const CartTotals& totals,
                                                std::optional<double> limit = std::nullopt);
std::optional<std::string> discount_limit_error(const std::string& role, const Record& totals,
                                                std::optional<double> limit = std::nullopt);
// Short number text: at most four decimals, trailing zeros dropped.
std::string num_txt(const Record& v);

}  // namespace varokan
