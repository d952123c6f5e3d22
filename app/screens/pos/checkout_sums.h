// The sums one checkout works with: the cart priced with a bonus payment, the bonus-eligible
// net sum, the reservation deposits that pay first and the gift card that pays next, and
// what is left for the payment dialog. Pure computation over the typed cart (pricing
// through store/pricing.h, one rounding of money), so that the dialog's amount due and the
// recorded sale come from the very same figures.
#pragma once

#include "store/cart.h"
#include "store/record.h"

namespace varokan::app {

struct CheckoutSums {
    Records items;                      // one sale item per cart line, in cart order, as stored
    Record totals;                      // the cart's totals with the bonus payment, as stored
    double total = 0.0;                 // the sale's total (after discounts and bonus)
    double base = 0.0;                  // the bonus-eligible net sum
    double dep_all = 0.0;               // the whole deposit of the cart's reservations
    double dep_part = 0.0;              // the part of it that pays the sale
    double res_excess = 0.0;            // the part beyond the sale's total (back in cash)
    double gift_bal = 0.0;              // the balance of the gift card on the sale
    double gift_part = 0.0;             // the part of the sale the gift card pays
    double due = 0.0;                   // what is left to pay in the payment dialog
    Record res_ids = Record::array();   // the reservations whose deposit is counted
};

// The active reservations by id, from the reservation map (product id → list of records).
Record reservations_by_id(const Record& reserved_map);
// The deposit sum of the reservations the cart's lines carry that are among `by_id`, in
// cart order, each once; `ids` gets their ids.
double deposit_sum(const Cart& cart, const Record& by_id, Record& ids);
// The sum of the nets of the items whose product takes part in the bonus (a product
// without the flag does).
double eligible_net_sum(const Records& items, const Cart& cart);
// The amount due with bonus `b`: the total, less the deposit (at most the total), less the
// gift card (at most what is left).
double due_with_bonus(const SaleCart& cart, double b, double dep_all, double gift_bal);
// The most bonus customer `c` may use on this sale: the balance, at most the discounted
// total and at most what the deposit and gift card leave to pay, so that a bonus never
// turns a deposit into cash handed out of the drawer.
double bonus_limit(const SaleCart& cart, const Record& c, double dep_all, double gift_bal);
// Every sum of the cart with bonus `bonus`, the deposits `dep_all` and the gift balance.
CheckoutSums checkout_sums(const SaleCart& cart, double bonus, double dep_all, double gift_bal,
                           const Record& res_ids);

}  // namespace varokan::app
