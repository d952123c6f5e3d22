/*
 * Works out how a sale is paid: the reservation deposits first, then the gift card, and the rest
 * is the amount due. Two paths reach that amount: due_with_bonus gives it alone for a trial bonus,
 * and checkout_sums gives it with its parts. Both price the cart through build_sale_items and must
 * keep the same order and caps, or they would disagree. No state is kept between calls.
 */
#include "app/screens/pos/checkout_sums.h"

#include <algorithm>
#include <set>
#include <string>

#include "store/money.h"
#include "store/pricing.h"

namespace varokan::app {

namespace {

bool takes_part_in_bonus(const Record& product) {
    const Record& flag = member(product, "bonus_eligible");
    return flag.is_null() || truth_of(flag);
}

double priced_total(const SaleCart& cart, double b) {
    return money(build_sale_items(cart.lines, cart.discount, b).second.total);
}

}  // namespace

Record reservations_by_id(const Record& reserved_map) {
    Record out = Record::object();
    if (!reserved_map.is_object()) return out;
    // The map is keyed by product, so a reservation listed under several products ends as one
    // entry, the last one read.
    for (const auto& [pid, list] : reserved_map.items())
        if (list.is_array())
            for (const Record& r : list) out[text_of(member(r, "id"))] = r;
    return out;
}

double deposit_sum(const Cart& cart, const Record& by_id, Record& ids) {
    ids = Record::array();
    std::set<std::string> seen;
    double sum = 0.0;
    for (const CartLine& line : cart) {
        const Record& res = member(line.rest, "res");
        if (!res.is_array()) continue;
        for (const Record& id : res) {
            const std::string rid = text_of(id);
            // A reservation carried by two lines with a deposit of 20 adds 20, not 40; ids missing
            // from `by_id` add nothing.
            if (!by_id.is_object() || !by_id.contains(rid) || !seen.insert(rid).second) continue;
            sum += number_of(member(by_id[rid], "deposit"), 0.0);
            ids.push_back(rid);
        }
    }
    return money(sum);
}

double eligible_net_sum(const Records& items, const Cart& cart) {
    double sum = 0.0;
    // Items and lines are paired by index, so both must be in the same order; the loop ends at the
    // shorter.
    for (size_t i = 0; i < items.size() && i < cart.size(); ++i)
        if (takes_part_in_bonus(cart[i].product.record)) sum += number_of(member(items[i], "net"), 0.0);
    return money(sum);
}

double due_with_bonus(const SaleCart& cart, double b, double dep_all, double gift_bal) {
    const double total = priced_total(cart, b);
    const double rest = total - std::min(dep_all, total);
    return money(rest - std::min(gift_bal, std::max(0.0, rest)));
}

double bonus_limit(const SaleCart& cart, const Record& c, double dep_all, double gift_bal) {
    const double balance = number_of(member(c, "bonus"), 0.0);
    const double after = money(cart_totals(cart.lines, cart.discount).after_cart);
    // Taken with no bonus: balance 30, discounted total 100 and deposit 80 leave 20, so the limit
    // is 20.
    const double left = due_with_bonus(cart, 0.0, dep_all, gift_bal);
    return std::max(0.0, std::min({balance, after, left}));
}

CheckoutSums checkout_sums(const SaleCart& cart, double bonus, double dep_all, double gift_bal,
                           const Record& res_ids) {
    CheckoutSums s;
    const auto [items, totals] = build_sale_items(cart.lines, cart.discount, bonus);
    s.items = to_records(items);
    s.totals = to_record(totals);
    s.total = money(totals.total);
    s.base = eligible_net_sum(s.items, cart.lines);
    s.dep_all = money(dep_all);
    // With total 100, deposits 120 and gift balance 50, the deposit pays 100, the excess is 20,
    // and the gift part and due are 0.
    s.dep_part = std::min(s.dep_all, std::max(0.0, s.total));
    s.res_excess = money(s.dep_all - s.dep_part);
    s.gift_bal = money(gift_bal);
    const double rest = money(s.total - s.dep_part);
    s.gift_part = money(std::min(s.gift_bal, std::max(0.0, rest)));
    s.due = money(rest - s.gift_part);
    s.res_ids = res_ids;
    return s;
}

}  // namespace varokan::app
