// The manual discount of a sale against the acting user's role limit, inside the sale's
// transaction and before anything is written. The till makes the same test first; this one
// holds for every caller, as the store knows its acting user itself.
//
// Sales that were handed to the customer before they reach the store are never refused:
// an offline till's sale replayed later is recorded, and when it passes the limit an audit
// row says so; the re-recorded rest of a partly returned sale is not measured again. A
// return (a sale of no positive value) gives nothing away and passes. The restaurant's
// bills take their discount under the restaurant's own rules, not the till's role limits.
// A store with no acting user (the program's own work) has no role to measure against.
#include "store/sale_discount_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "store/cart.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/refund_rights.h"
#include "store/sale_settlement.h"
#include "store/text_fold.h"
#include "store/users_audit.h"

namespace varokan {

namespace {

using Cents = long long;

Cents cents(double v) { return std::llround(money(v) * 100.0); }

thread_local const DataStore* kept_recording = nullptr;

// What the store would take off this line on its own: its automatic rule on the line's
// gross; nothing for a product the store does not have.
Cents automatic_allowance(DataStore& store, const Record& line, double gross, double promo,
                          const Record& cat_rules) {
    const Record* product = store.product_by_id(text_of(member(line, "product_id")));
    if (!product) return 0;
    return cents(calc_discount(auto_disc(*product, promo, cat_rules), gross));
}

bool is_promo(const Record& line) {
    return truth_of(member(member(line, "discount_rule"), "promo"));
}

}  // namespace

std::string actor_role(DataStore& store) { return base_role_of(store, store.actor_username()); }

bool actor_is_admin(DataStore& store) {
    const std::string role = actor_role(store);
    return role == "Admin" || role == "Super";
}

double sale_manual_pct(DataStore& store, const Record& s) {
    const Record& items = member(s, "items");
    if (!items.is_array()) return 0.0;
    Cents subtotal = 0, stated = 0, automatic = 0;
    double promo = -1;  // read once, and only for a sale that claims an automatic discount
    Record cat_rules;
    for (const Record& line : items) {
        const double gross =
            money(number_of(member(line, "price")) * number_of(member(line, "quantity")));
        subtotal += cents(gross);
        const Cents off = std::max<Cents>(0, cents(number_of(member(line, "discount"))));
        if (off == 0) continue;
        if (!is_promo(line)) {
            stated += off;
            continue;
        }
        if (promo < 0) {
            promo = store.promo_pct();
            cat_rules = store.cat_rules();
        }
        const Cents allowed =
            std::min(off, automatic_allowance(store, line, gross, promo, cat_rules));
        automatic += allowed;
        stated += off - allowed;
    }
    if (subtotal <= 0) return 0.0;
    stated += std::max<Cents>(0, cents(number_of(member(s, "cart_discount"))));
    // What the sale really gives: its subtotal less what is paid, bonus included.
    const Cents taken = subtotal - cents(number_of(member(s, "total"))) -
                        std::max<Cents>(0, cents(number_of(member(s, "bonus_used"))));
    const Cents manual = std::max(stated, taken - automatic);
    return static_cast<double>(manual) / static_cast<double>(subtotal) * 100.0;
}

KeptSaleRecording::KeptSaleRecording(const DataStore& store) : outer_(kept_recording) {
    kept_recording = &store;
}

KeptSaleRecording::~KeptSaleRecording() { kept_recording = outer_; }

bool KeptSaleRecording::active(const DataStore& store) { return kept_recording == &store; }

void check_sale_discount(DataStore& store, const Record& s, const Record&) {
    if (store.mode() == "restoran" || KeptSaleRecording::active(store)) return;
    // A store nobody acts on is the program's own work (an import, a tool); every till and
    // LAN session records its sales under its signed-in user.
    if (trim(store.actor_username()).empty()) return;
    const double pct = sale_manual_pct(store, s);
    if (pct <= 0.001) return;
    const std::string role = actor_role(store);
    const auto limits = discount_limits(text_of(store.get_meta("disc_limits", "")));
    const auto it = limits.find(role);
    CartTotals measured;
    measured.manual_pct = pct;
    measured.pct = pct;
    const std::optional<std::string> refusal =
        discount_limit_error(role, measured, it == limits.end() ? 0.0 : it->second);
    if (!refusal) return;
    if (!truth_of(member(s, "offline"))) throw ValidationError(*refusal);
    char share[32];
    std::snprintf(share, sizeof share, "%.1f", pct);
    store.audit("Oflayn satışda endirim limiti keçilib",
                "Çek " + text_of(member(s, "id")) + " • endirim " + share + "% • " +
                    text_of(member(s, "cashier_username")));
}

}  // namespace varokan
