// Bill totals and the chargeable part: see bill_totals.h.
#include "restaurant/store/bill_totals.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "restaurant/store/restoran_store.h"
#include "store/money.h"

namespace varokan::restaurant {

namespace {

// The subtotal and the merged lines both go through this test, so a voided line drops out of both
// together.
bool is_live(const Record& line) { return !truth_of(member(line, "void")); }

// One merged line of the chargeable part: the lines of one product at one name and price.
struct ChargeKey {
    Record product_id;
    std::string name;
    double price = 0.0;
    double quantity = 0.0;
};

std::vector<ChargeKey> merged_lines(const Record& items) {
    std::vector<ChargeKey> keys;
    if (!items.is_array()) return keys;
    for (const Record& line : items) {
        if (!is_live(line)) continue;
        const Record& pid = member(line, "product_id");
        const std::string name = text_of(member(line, "name"));
        const double price = number_of(member(line, "price"));
        auto it = std::find_if(keys.begin(), keys.end(), [&](const ChargeKey& k) {
            // All three must match exactly, and the price is compared unrounded: one product sold
            // at 5.00 and at 4.50 stays as two lines.
            return k.product_id == pid && k.name == name && k.price == price;
        });
        // The insert can move the vector's storage, so the iterator it returns replaces the old
        // one before the quantity is added.
        if (it == keys.end()) it = keys.insert(keys.end(), ChargeKey{pid, name, price, 0.0});
        it->quantity += number_of(member(line, "qty"));
    }
    return keys;
}

// Stays unrounded; rs_totals rounds the finished sum once.
double raw_sum(const Record& items) {
    double sum = 0.0;
    if (!items.is_array()) return sum;
    for (const Record& line : items)
        if (is_live(line)) sum += number_of(member(line, "price")) * number_of(member(line, "qty"));
    return sum;
}

}  // namespace

double bill_percent(const Record& pct) {
    const double p = number_of(pct, 0.0);
    // A NaN or infinite percent becomes 0 here, before it can spread through every later amount.
    return std::isfinite(p) ? p : 0.0;
}

BillTotals rs_totals(double subtotal, const Record& discount_pct, const Record& service_pct) {
    BillTotals t;
    t.subtotal = money(subtotal);
    // With a subtotal of 50.00, 10% discount and 10% service: discount 5.00, service 10% of 45.00
    // = 4.50, total 49.50.
    t.discount = money((t.subtotal * bill_percent(discount_pct)) / 100);
    t.service = money(((t.subtotal - t.discount) * bill_percent(service_pct)) / 100);
    t.total = money((t.subtotal - t.discount) + t.service);
    return t;
}

Record rs_charge(const Record& order) {
    const Record& items = member(order, "items");
    const double pd = bill_percent(member(order, "discount_pct"));
    const double ps = bill_percent(member(order, "service_pct"));
    const BillTotals totals = rs_totals(raw_sum(items), pd, ps);
    const std::vector<ChargeKey> keys = merged_lines(items);
    Record lines = Record::array();
    double left = totals.discount;
    for (size_t n = 0; n < keys.size(); ++n) {
        const ChargeKey& k = keys[n];
        const double gross = money(k.price * k.quantity);
        // Three lines of 3.33 at 10% share a discount of 1.00: the first two round to 0.33 each
        // and the last takes the remaining 0.34.
        double share = n + 1 < keys.size() ? money((gross * pd) / 100) : money(left);
        // Bounded below by 0 first and then above by the line's gross, so a percent over 100
        // leaves a positive line with a net of 0, not a negative one.
        share = std::min(gross, std::max(share, 0.0));
        left = money(left - share);
        lines.push_back({{"product_id", k.product_id},
                         {"name", k.name},
                         {"price", k.price},
                         {"quantity", k.quantity},
                         {"discount", share},
                         {"net", money(gross - share)}});
    }
    return {{"items", lines},       {"subtotal", totals.subtotal}, {"discount", totals.discount},
            {"discount_pct", pd},   {"service", totals.service},   {"service_pct", ps},
            {"total", totals.total}};
}

Record RestoranStore::rs_totals(double subtotal, const Record& discount_pct,
                                const Record& service_pct) {
    // The namespace must be spelled out: inside the member, the plain name finds the member
    // itself. Callers read the array by position, so its order matters.
    const BillTotals t = restaurant::rs_totals(subtotal, discount_pct, service_pct);
    return Record::array({t.subtotal, t.discount, t.service, t.total});
}

Record RestoranStore::rs_charge(const Record& order) { return restaurant::rs_charge(order); }

}  // namespace varokan::restaurant
