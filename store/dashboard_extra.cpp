// The dashboard's newer cards in one request: today's best-selling goods; the attention list
// (goods out of stock or low on stock, customers over their credit limit, closed shifts whose
// cash is not in the safe); and the money position (owed to suppliers, owed by customers, the
// safe's balance, the open shifts with their expected cash). Nothing is cached.
//
// The customers' debts and the safe are read each under a guard of its own: when one cannot
// be read, its figures are null (unread, logged) and the other cards are filled as usual; an
// unread figure is not a zero. Any other failure reaches the caller.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"

namespace varokan {

namespace {

constexpr int64_t MAX_OPEN_SHIFTS = 20;

struct StockCounts {
    int64_t out = 0, low = 0;
};

// Active goods at 0 or below that some document line names, and active goods above 0 but at
// most their minimum stock.
StockCounts stock_counts(const Records& products, const Texts& used_ids) {
    const std::unordered_set<std::string> used(used_ids.begin(), used_ids.end());
    StockCounts c;
    for (const Record& p : products) {
        if (truth_of(p["archived"])) continue;
        const double stock = number_of(p["stock"]), min_stock = number_of(p["min_stock"]);
        if (stock <= 0 && used.count(field(p, "id"))) ++c.out;
        if (min_stock > 0 && stock > 0 && stock <= min_stock) ++c.low;
    }
    return c;
}

// The sum of the suppliers' positive debts: an overpaid supplier does not lower it.
double owed_to_suppliers(const Records& suppliers) {
    double sum = 0;
    for (const Record& s : suppliers) sum += std::max(0.0, number_of(s["debt"]));
    return money(sum);
}

void add_customer_debts(Record& out, const Record& debtors) {
    double sum = 0;
    int64_t n = 0, over = 0;
    for (const Record& c : debtors) {
        const double debt = number_of(c["debt"]);
        if (!(debt > AMOUNT_TOLERANCE)) continue;
        sum += debt;
        ++n;
        if (!c["credit_limit"].is_null() && debt > number_of(c["credit_limit"]) + AMOUNT_TOLERANCE) ++over;
    }
    out["cust_debt"] = money(sum);
    out["debtors"] = n;
    out["over_limit"] = over;
}

}  // namespace

Record DataStore::dashboard_extra(const Record& top_n) {
    const Record top = dash_top("day", top_n);
    const ProductList list = products();
    const StockCounts stock = stock_counts(list ? *list : Records(), used_product_ids());
    Record out{{"top_rev", top["rev"]},   {"top_qty", top["qty"]},    {"out_of_stock", stock.out},
               {"low_stock", stock.low},  {"sup_debt", owed_to_suppliers(list_suppliers(false, true, nullptr, nullptr))},
               {"cust_debt", nullptr},    {"debtors", nullptr},       {"over_limit", nullptr},
               {"safe", nullptr},         {"z_not_in_safe", nullptr}, {"open_shifts", Record::array()}};
    try {
        add_customer_debts(out, debtors());
    } catch (const std::exception& e) {
        log_unread("dashboard_extra debtors", e);
    }
    try {
        const double balance = number_of(safe_balance(nullptr));
        const int64_t not_in_safe = static_cast<int64_t>(shifts_not_in_safe(14).size());
        out["safe"] = money(balance);
        out["z_not_in_safe"] = not_in_safe;
    } catch (const std::exception& e) {
        log_unread("dashboard_extra safe", e);
    }
    for (const Record& shift : list_shifts("open", nullptr, MAX_OPEN_SHIFTS))
        out["open_shifts"].push_back(Record{{"full_name", shift["full_name"]},
                                            {"opened_at", shift["opened_at"]},
                                            {"expected_cash", shift_summary(shift)["expected_cash"]}});
    return out;
}

}  // namespace varokan
