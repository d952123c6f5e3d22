#include "store/pricing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "store/audit_rules.h"

namespace varokan {

const std::map<std::string, double> MAX_DISCOUNT_PCT = {
    {"Admin", 100}, {"Operator", 20}, {"Kassir", 10}};

namespace {

// Amounts are added and split in whole qəpik, so sums and shares are exact.
using Cents = long long;

// Cents of an amount already rounded by `money`; saturates far beyond any real till sum.
Cents to_cents(double m) {
    constexpr double LIMIT = 1e15;
    return std::llround(std::clamp(m * 100.0, -LIMIT, LIMIT));
}

double of_cents(Cents c) { return static_cast<double>(c) / 100.0 + 0.0; }

// A value that stands for true unless it is present and false: a missing or null flag
// counts as set, as the product columns default to 1.
bool flag_or_true(const Record& v) { return v.is_null() || truth_of(v); }

// The money of one cart line: its gross (unit price × quantity) and its own discount.
struct LineMoney {
    Cents gross = 0;
    Cents disc = 0;
    bool promo = false;
    Cents amount() const { return gross - disc; }
};

double line_gross_of(const CartLine& line) { return money(line.product.price * line.quantity); }

LineMoney line_money(const CartLine& line) {
    const double gross = line_gross_of(line);
    LineMoney m;
    m.gross = to_cents(gross);
    m.disc = to_cents(calc_discount(line.disc, gross));
    m.promo = m.disc != 0 && line.disc->promo;
    return m;
}

// Sums over the lines of a cart.
struct CartSums {
    Cents subtotal = 0;
    Cents line_disc = 0;
    Cents promo_disc = 0;
    void add(const LineMoney& m) {
        subtotal += m.gross;
        line_disc += m.disc;
        if (m.promo) promo_disc += m.disc;
    }
};

// Everything of CartTotals, in cents, computed once from the sums.
struct CartMoney {
    CartSums sums;
    Cents after_lines = 0;
    Cents cart_disc = 0;
    Cents after_cart = 0;
    Cents bonus_used = 0;
    Cents total = 0;
};

CartMoney settle(const CartSums& sums, const std::optional<DiscountRule>& cart_rule, double bonus) {
    CartMoney c;
    c.sums = sums;
    c.after_lines = sums.subtotal - sums.line_disc;
    c.cart_disc = to_cents(calc_discount(cart_rule, of_cents(c.after_lines)));
    c.after_cart = std::max<Cents>(0, c.after_lines - c.cart_disc);
    c.bonus_used = std::clamp<Cents>(to_cents(money(bonus)), 0, c.after_cart);
    c.total = c.after_cart - c.bonus_used;
    return c;
}

double percent_of(Cents part, Cents whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) * 100.0 : 0.0;
}

CartTotals totals_of(const CartMoney& c) {
    const Cents discount = c.sums.line_disc + c.cart_disc;
    CartTotals t;
    t.subtotal = of_cents(c.sums.subtotal);
    t.line_discount = of_cents(c.sums.line_disc);
    t.after_lines = of_cents(c.after_lines);
    t.cart_discount = of_cents(c.cart_disc);
    t.after_cart = of_cents(c.after_cart);
    t.bonus_used = of_cents(c.bonus_used);
    t.discount = of_cents(discount);
    t.total = of_cents(c.total);
    t.pct = percent_of(discount, c.sums.subtotal);
    t.promo_discount = of_cents(c.sums.promo_disc);
    t.manual_pct = percent_of(discount - c.sums.promo_disc, c.sums.subtotal);
    return t;
}

// Splits `cut` qəpik over lines in proportion to their weights by the largest-remainder
// method, turning each weight into that line's share: each line first gets the whole qəpik
// of its exact quota, then the qəpik still missing go one each to the lines with the
// largest remainders (the earlier line on a tie). No share exceeds its weight as long as
// `cut` does not exceed the sum of the weights.
void largest_remainder(Cents cut, std::vector<Cents>& weights) {
    __int128 sum = 0;
    for (Cents w : weights) sum += w;
    if (cut <= 0 || sum <= 0) {
        std::fill(weights.begin(), weights.end(), 0);
        return;
    }
    std::vector<std::pair<Cents, size_t>> rest;  // (remainder, line) of the inexact quotas
    Cents given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const __int128 quota = static_cast<__int128>(cut) * weights[i];
        weights[i] = static_cast<Cents>(quota / sum);
        given += weights[i];
        if (quota % sum != 0) rest.emplace_back(static_cast<Cents>(quota % sum), i);
    }
    const auto missing = static_cast<std::ptrdiff_t>(cut - given);
    std::partial_sort(rest.begin(), rest.begin() + missing, rest.end(),
                      [](const auto& a, const auto& b) {
                          return a.first != b.first ? a.first > b.first : a.second < b.second;
                      });
    for (std::ptrdiff_t k = 0; k < missing; ++k) ++weights[rest[k].second];
}

// The nets of the lines: their amounts after their own discounts, less their shares of
// what the cart takes off on top (cart discount and bonus payment), so that the nets add
// up to the total exactly. The cut falls on the sold lines only, each kept between 0 and
// its own amount; a return line (negative amount) keeps its full refund. Only when the
// returns outweigh what is bought does the total stop at 0; the return lines' refunds are
// then cut back, each kept between its own amount and 0, so the lines still add up.
std::vector<Cents> spread_nets(const std::vector<LineMoney>& lines, const CartMoney& c) {
    const Cents cut = c.after_lines - c.total;
    const Cents sign = cut >= 0 ? 1 : -1;
    std::vector<Cents> nets(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        nets[i] = std::max<Cents>(0, sign * lines[i].amount());
    largest_remainder(sign * cut, nets);
    for (size_t i = 0; i < lines.size(); ++i) nets[i] = lines[i].amount() - sign * nets[i];
    return nets;
}

SaleItem sale_item(const CartLine& line, const LineMoney& m, Cents net) {
    const CartProduct& product = line.product;
    SaleItem item;
    item.product_id = product.id;
    item.name = product.name;
    item.barcode = product.barcode;
    item.price = product.price;
    item.quantity = line.quantity;
    item.discount = of_cents(m.disc);
    item.discount_rule = to_record(line.disc);
    item.net = of_cents(net);
    if (!product.vat_eligible) item.vat = 0;
    item.fiscal = line.fiscal;
    if (!line.imeis.empty()) item.imeis = line.imeis;
    return item;
}

// A number read from a value: numbers and flags as they are, a text when
// the whole of it (blanks around it aside) is a number; nothing otherwise.
std::optional<double> number_value(const Record& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (!v.is_string()) return std::nullopt;
    const char* text = v.get_ref<const std::string&>().c_str();
    char* end = nullptr;
    const double d = std::strtod(text, &end);
    if (end == text) return std::nullopt;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (*end != '\0') return std::nullopt;
    return d;
}

}  // namespace

double calc_discount(const std::optional<DiscountRule>& rule, double base) {
    if (!rule || !(base > 0)) return 0.0;
    const double amount = rule->percent ? base * rule->value / 100.0 : rule->value;
    // A discount never takes more than the base, nor adds to it.
    return money(std::clamp(amount, 0.0, base));
}

double calc_discount(const Record& rule, double base) {
    return calc_discount(discount_rule_of(rule), base);
}

double line_discount(const CartLine& line) { return calc_discount(line.disc, line_gross_of(line)); }

double line_discount(const Record& item) { return line_discount(cart_line_of(item)); }

double line_net(const CartLine& line) { return of_cents(line_money(line).amount()); }

double line_net(const Record& item) { return line_net(cart_line_of(item)); }

CartTotals cart_totals(const Cart& cart, const std::optional<DiscountRule>& cart_rule,
                       double bonus) {
    CartSums sums;
    for (const CartLine& line : cart) sums.add(line_money(line));
    return totals_of(settle(sums, cart_rule, bonus));
}

Record cart_totals(const Record& cart, const Record& cart_rule, double bonus) {
    return to_record(cart_totals(cart_of(cart), discount_rule_of(cart_rule), bonus));
}

std::pair<SaleItems, CartTotals> build_sale_items(const Cart& cart,
                                                  const std::optional<DiscountRule>& cart_rule,
                                                  double bonus) {
    std::vector<LineMoney> money_of;
    money_of.reserve(cart.size());
    CartSums sums;
    for (const CartLine& line : cart) {
        money_of.push_back(line_money(line));
        sums.add(money_of.back());
    }
    const CartMoney c = settle(sums, cart_rule, bonus);
    const std::vector<Cents> nets = spread_nets(money_of, c);
    SaleItems items;
    items.reserve(cart.size());
    for (size_t i = 0; i < cart.size(); ++i)
        items.push_back(sale_item(cart[i], money_of[i], nets[i]));
    return {std::move(items), totals_of(c)};
}

std::pair<Records, Record> build_sale_items(const Record& cart, const Record& cart_rule,
                                            double bonus) {
    auto [items, totals] = build_sale_items(cart_of(cart), discount_rule_of(cart_rule), bonus);
    return {to_records(items), to_record(totals)};
}

Record auto_disc(const Record& product, double promo, const Record& cat_rules) {
    if (!flag_or_true(member(product, "discount_eligible"))) return nullptr;
    Record rule = nullptr;
    if (promo > 0) rule = {{"type", "percent"}, {"value", promo}, {"promo", true}};
    const Record& entry = member(cat_rules, text_of(member(product, "category")));
    const double cat = number_of(member(entry, "disc"));
    if (cat > 0 && (rule.is_null() || cat > promo))
        rule = {{"type", "percent"}, {"value", cat}, {"promo", true}, {"cat", true}};
    return rule;
}

std::map<std::string, double> discount_limits(const std::string& raw) {
    std::map<std::string, double> limits = MAX_DISCOUNT_PCT;
    const Record stored = Record::parse(raw.empty() ? "{}" : raw, nullptr, false);
    if (!stored.is_object()) return limits;
    for (auto& [role, limit] : limits) {
        if (role == "Admin") continue;  // Admin is never limited
        const std::optional<double> v = number_value(member(stored, role));
        if (v && !std::isnan(*v)) limit = std::clamp(*v, 0.0, 100.0);
    }
    return limits;
}

std::optional<std::string> discount_limit_error(const std::string& role, const CartTotals& totals,
                                                std::optional<double> limit) {
    if (!limit) {
        auto it = MAX_DISCOUNT_PCT.find(role);
        limit = it == MAX_DISCOUNT_PCT.end() ? 0.0 : it->second;
    }
    const double measured = totals.manual_pct;
    if (measured <= *limit + 0.001) return std::nullopt;
    char share[64];
    std::snprintf(share, sizeof share, "%.1f", measured);
    return "Sizin endirim limitiniz ara cəmin " + _fmt(*limit) + "%-dir.\nBu endirim " + share +
           "% edir. Admindən kömək istəyin.";
}

std::optional<std::string> discount_limit_error(const std::string& role, const Record& totals,
                                                std::optional<double> limit) {
    return discount_limit_error(role, cart_totals_of(totals), limit);
}

std::string num_txt(const Record& v) {
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return "";
    const std::optional<double> d = number_value(v);
    if (!d) return text_of(v);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.4f", *d);
    std::string s = buf;
    if (s.find('.') == std::string::npos) return s;  // inf, nan
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s.empty() ? "0" : s;
}

}  // namespace varokan
