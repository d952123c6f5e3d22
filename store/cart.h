// The cart of a sale as typed values: its lines, its totals, the sale lines made from it
// and the payment parts of a sale. Pricing works on these; records are made from them and
// read into them only where a cart or sale crosses the store interface or the LAN.
//
// Threads: any thread; plain values, no shared state.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"
#include "store/wire.h"

namespace varokan {

// A discount rule: a percent of the base or an amount in manat; `promo` marks an automatic
// discount, which does not count against a role's limit.
struct DiscountRule {
    bool percent = false;
    double value = 0.0;
    bool promo = false;
    // The rule as the cart holds it (also its other marks, such as "cat"): a sale line
    // keeps this very rule.
    Record record;
    bool operator==(const DiscountRule&) const = default;
};

// The line's own copy of a product, with what pricing and the sale line read of it.
struct CartProduct {
    std::optional<std::string> id;
    std::string name;
    std::string barcode;
    double price = 0.0;        // the unit price charged
    bool vat_eligible = true;  // a missing flag counts as set
    // The whole product record as the line took it; its price and name are the typed ones
    // above, which a line changes (to_record writes them back).
    Record record;
    bool operator==(const CartProduct&) const = default;
};

// One line of the cart.
struct CartLine {
    CartProduct product;
    double quantity = 0.0;
    std::optional<DiscountRule> disc;
    Record fiscal;  // {qty, price} on a box line, else null
    Record imeis;   // device serial numbers sold on the line, else null
    Record rest;    // the line's other members (res, ws, retail, mk_box...), in order
    bool operator==(const CartLine&) const = default;
};

using Cart = std::vector<CartLine>;

// The cart of the sale under way on a till: its lines and the whole cart's discount rule.
struct SaleCart {
    Cart lines;
    std::optional<DiscountRule> discount;
    bool empty() const { return lines.empty(); }
    size_t size() const { return lines.size(); }
    // No lines and no cart rule.
    void clear() {
        lines.clear();
        discount.reset();
    }
    bool operator==(const SaleCart&) const = default;
};

// What `cart_totals` gives for a cart, a cart rule and a bonus payment, in manat.
struct CartTotals {
    double subtotal = 0.0;
    double line_discount = 0.0;
    double after_lines = 0.0;
    double cart_discount = 0.0;
    double after_cart = 0.0;
    double bonus_used = 0.0;
    double discount = 0.0;
    double total = 0.0;
    double pct = 0.0;
    double promo_discount = 0.0;
    double manual_pct = 0.0;
    bool operator==(const CartTotals&) const = default;
};

// One line of a sale.
struct SaleItem {
    std::optional<std::string> product_id;
    std::string name;
    std::string barcode;
    double price = 0.0;  // unit price before the line's discount
    double quantity = 0.0;
    double discount = 0.0;       // the line's own discount amount
    Record discount_rule;        // the line's rule as the cart held it, or null
    std::optional<double> net;   // the amount after all discounts; none: price × quantity
    std::optional<double> cost;  // none: the product's cost when the sale is stored
    std::optional<double> vat;   // 0 for a product outside VAT; none otherwise
    Record fiscal;
    Record imeis;
    Record rest;  // other members a caller gave the line, kept as they came
};

using SaleItems = std::vector<SaleItem>;

// How a sale is paid, in manat.
struct PaymentParts {
    double cash_part = 0.0;
    double card_part = 0.0;
    double credit_part = 0.0;
    double gift_part = 0.0;
    double prepaid_part = 0.0;
    bool operator==(const PaymentParts&) const = default;
};

// ---- records ----
// Reading is lenient where pricing always was (a missing or odd member reads as nothing
// or 0); sale lines and payment parts are read after the sale's own checks.

std::optional<DiscountRule> discount_rule_of(const Record& rule);
Record to_record(const std::optional<DiscountRule>& rule);

// A product record as a line's copy of it (its typed members read from the record).
CartProduct cart_product_of(const Record& product);
// The product record a line holds, its typed price and name written back where they changed.
Record to_record(const CartProduct& product);
CartLine cart_line_of(const Record& line);
Record to_record(const CartLine& line);
// A cart record (a list of lines; anything else is an empty cart).
Cart cart_of(const Record& cart);
Record to_record(const Cart& cart);

CartTotals cart_totals_of(const Record& totals);
Record to_record(const CartTotals& totals);

SaleItem sale_item_of(const Record& item);
Record to_record(const SaleItem& item);
SaleItems sale_items_of(const Record& items);
Record to_record(const SaleItems& items);
// The sale lines as the store takes them, one record each.
Records to_records(const SaleItems& items);

PaymentParts payment_parts_of(const Record& parts);
Record to_record(const PaymentParts& parts);

// For to_wire: the records above.
void to_json(Record& j, const CartLine& v);
void to_json(Record& j, const CartTotals& v);
void to_json(Record& j, const SaleItem& v);
void to_json(Record& j, const PaymentParts& v);

// From another computer: a line or part that is not a record, and a sale line or payment
// part the sale's checks would refuse, is refused with a ValidationError.
template <>
struct FromWire<CartLine> {
    static CartLine get(const Record& v);
};
template <>
struct FromWire<CartTotals> {
    static CartTotals get(const Record& v);
};
template <>
struct FromWire<SaleItem> {
    static SaleItem get(const Record& v);
};
template <>
struct FromWire<SaleItems> {
    static SaleItems get(const Record& v);
};
template <>
struct FromWire<PaymentParts> {
    static PaymentParts get(const Record& v);
};

}  // namespace varokan
