/*
 * Collects the short figures for the home tiles from the store, one group after another.
 * `_home_info` passes a single `HomeInfo` through the groups, and each adds its lines under its
 * view ids. Each group catches its own exceptions, so a failing query costs only its own tiles.
 * Without a store the result is empty and nothing is asked.
 */
#include "app/screens/home/home_info.h"

#include <exception>
#include <stdexcept>

#include "app/app_context.h"
#include "app/lifecycle/access_rules.h"
#include "app/screens/dashboard/receipt_shares.h"
#include "store/money.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// The stock and minimum of a product: a number, or 0 when missing, empty or not a number.
double amount_of(const Record& product, const char* key) {
    // A number stored as text also counts as 0, so such a minimum never marks a product as low.
    const auto it = product.find(key);
    return it == product.end() || !it->is_number() ? 0.0 : it->get<double>();
}

void dashboard_group(StoreInterface& store, HomeInfo& out) {
    try {
        Record dd = store.dashboard_data();
        const Record revenue = dd.value("today_revenue", Record());
        // A takings figure that is not a number is no figure: the tile shows none.
        if (!revenue.is_number()) throw std::runtime_error("today_revenue");
        out.figures["dashboard"] = "bu gün " + fmt_money(revenue.get<double>());
        out.figures["history"] =
            "bu gün " + std::to_string(_ncheck(dd.value("today_sales", Record()))) + " çek";
        // Moved last, because the figures above still read from `dd`.
        out._home_dd = std::move(dd);
    } catch (const std::exception&) {
        out._home_dd = nullptr;
    }
}

// Takes the context rather than the store because the shift looked up is that of the signed-in
// user. Both tiles carry the same words.
void shift_group(AppContext& ctx, HomeInfo& out) {
    try {
        const bool open = !open_shift_of(ctx.shop_store(), ctx.signed_in_user()).is_null();
        out.figures["pos"] = open ? "növbə açıqdır" : "növbə bağlıdır";
        out.figures["shifts"] = out.figures["pos"];
    } catch (const std::exception&) {
    }
}

void users_group(StoreInterface& store, HomeInfo& out) {
    try {
        const Record users = store.list_users();
        out.figures["users"] = std::to_string(users.is_array() ? users.size() : 0) + " nəfər";
    } catch (const std::exception&) {
    }
}

}  // namespace

std::string home_products_figure(const Records& products) {
    size_t low = 0;
    for (const Record& p : products) {
        if (!p.is_object()) continue;
        const double min = amount_of(p, "min_stock");
        // A minimum of 5 with a stock of 5 is low; a minimum of 0 never is, even with no stock.
        // Entries that are not objects are skipped here but still count in the total.
        if (min > 0 && amount_of(p, "stock") <= min) ++low;
    }
    std::string text = std::to_string(products.size()) + " mal";
    if (low != 0) text += " · " + std::to_string(low) + " az qalıb";
    return text;
}

HomeInfo _home_info(AppContext& ctx) {
    HomeInfo out;
    StoreInterface* store = ctx.shop_store();
    if (!store) return out;
    dashboard_group(*store, out);
    try {
        // The store's list itself, never a copy of its 50,000 records.
        static const Records none;
        // The handle is held in a local while the list behind it is counted. A null handle counts
        // as an empty list and gives "0 mal".
        const ProductList products = store->products();
        out.figures["products"] = home_products_figure(products ? *products : none);
    } catch (const std::exception&) {
    }
    shift_group(ctx, out);
    users_group(*store, out);
    return out;
}

}  // namespace varokan::app
