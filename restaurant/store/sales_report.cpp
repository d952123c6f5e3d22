// The restaurant sales report of a period: the headline figures (turnover, dish sales after
// discounts, their cost and food cost, bills, guests, takings, refunds) and the breakdowns by
// dish, category, waiter, hall and hour. Costs are those stored with each sold line, so a
// past period keeps the cost that was current when it was sold.
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "restaurant/store/report_periods.h"
#include "restaurant/store/restoran_store.h"
#include "store/money.h"

namespace varokan::restaurant {

namespace {

// Shown for a missing category, seller or hall, and for a sale whose time is too short to hold an
// hour.
constexpr const char* NO_NAME = "—";

// Food cost percent of `cost` in `net`, or null when it cannot be told.
Record food_cost(double cost, double net) {
    // A cost of 30 in a net of 120 gives 30 / 120 * 100 = 25.0. A net of zero or below gives null,
    // which also keeps the division away from zero.
    if (net > 0) return py_round(cost / net * 100, 1);
    return nullptr;
}

// A value is missing when it is absent, an empty text or the number zero.
bool missing(const Record& v) {
    // Only an empty text is missing here: the text "0" counts as a value, while the number 0 does
    // not.
    if (v.is_string()) return v.get_ref<const std::string&>().empty();
    if (v.is_number()) return v.get<double>() == 0;
    return v.is_null();
}

std::string key_or_dash(const Record& v) { return missing(v) ? NO_NAME : text_of(v); }

// Running sums of one dish or one category. They stay unrounded while items are added;
// finished_row rounds them once at the end, so rounding errors do not pile up.
struct SalesRow {
    std::string name, category;
    double qty = 0, net = 0, cost = 0;
};

Record finished_row(const SalesRow& s, bool with_category) {
    // Net and cost are rounded before the profit is taken, so the profit shown matches the two
    // figures shown beside it.
    const double net = money(s.net), cost = money(s.cost);
    Record row = {{"name", s.name}};
    if (with_category) row["category"] = s.category;
    row["qty"] = s.qty;
    row["net"] = net;
    row["cost"] = cost;
    row["profit"] = money(net - cost);
    // A row whose rounded cost is zero gets null instead of 0 percent.
    row["fc"] = cost != 0 ? food_cost(cost, net) : Record(nullptr);
    return row;
}

// The rows in order of creation, rounded, then by `net` descending (stably).
Records finish(const std::vector<SalesRow>& rows, bool with_category) {
    Records out;
    for (const SalesRow& s : rows) out.push_back(finished_row(s, with_category));
    // The comparison reads the rounded net, so rows that differ only below the rounding count as
    // equal and keep their order of creation.
    std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
        return a["net"].get<double>() > b["net"].get<double>();
    });
    return out;
}

// Rows of `T` by key, kept in order of creation.
template <class T>
struct KeyedRows {
    std::vector<T> rows;
    std::unordered_map<std::string, size_t> index;

    // Returns the row of `key`, calling `make` only when the key is new. The reference points into
    // `rows`, so the next new key in the same table may invalidate it.
    T& at(const std::string& key, const std::function<T()>& make) {
        // The current size is the index a new row will get. For a known key emplace changes
        // nothing and `it` leads to the index stored earlier.
        auto [it, fresh] = index.emplace(key, rows.size());
        if (fresh) rows.push_back(make());
        return rows[it->second];
    }
};

struct Products {
    std::unordered_map<std::string, Record> by_id;
    // The pointer leads into the map, so it must not outlive this object.
    const Record* find(const std::string& id) const {
        auto it = by_id.find(id);
        return it == by_id.end() ? nullptr : &it->second;
    }
};

Products all_products(Database& db) {
    Products p;
    // The whole product table is read once, so that add_item can look up each sold line without a
    // query of its own.
    for (Record& r : db.query("SELECT id, name, category FROM products"))
        p.by_id.emplace(text_of(r["id"]), std::move(r));
    return p;
}

// The item's net after discounts; an item stored without one counts price × quantity.
double item_net(const Record& item) {
    // Only an absent or empty net falls back: price 5 and quantity 3 then give 15, while a stored
    // net of 0 stays 0.
    const Record& net = item["net"];
    if (net.is_null() || (net.is_string() && net.get_ref<const std::string&>().empty()))
        return number_of(item["price"]) * number_of(item["quantity"]);
    return number_of(net);
}

struct DishTables {
    KeyedRows<SalesRow> dishes, categories;
};

void add_item(DishTables& t, const Products& products, const Record& item) {
    const std::string pid = text_of(item["product_id"]);
    const Record* p = pid.empty() ? nullptr : products.find(pid);
    // Lines with a product id are grouped by it, even if their stored names differ. Lines without
    // one are grouped by name.
    const std::string key = pid.empty() ? text_of(item["name"]) : pid;
    // Runs only for the first line of a dish. The name in the product table wins over the name
    // stored with the line; a product no longer in the table leaves the line's own name and a dash
    // as category.
    SalesRow& dish = t.dishes.at(key, [&] {
        SalesRow row;
        row.name = p && !missing((*p)["name"]) ? text_of((*p)["name"]) : text_of(item["name"]);
        row.category = p ? key_or_dash((*p)["category"]) : NO_NAME;
        return row;
    });
    // The category is taken from the dish row, so both tables sum the same lines. They are
    // separate vectors, so adding a category leaves the `dish` reference valid.
    SalesRow& category = t.categories.at(dish.category, [&] {
        SalesRow row;
        row.name = dish.category;
        return row;
    });
    const double qty = number_of(item["quantity"]);
    const double net = item_net(item);
    // The stored cost is for one unit: a cost of 2 and a quantity of 3 add 6.
    const double cost = number_of(item["cost"]) * qty;
    for (SalesRow* row : {&dish, &category}) {
        row->qty += qty;
        row->net += net;
        row->cost += cost;
    }
}

struct Group {
    std::string name;
    int64_t orders = 0;
    int64_t guests = 0;
    double total = 0;
};

Record group_record(const Group& g, const std::string& name) {
    // The average divides by `orders` without a check: group_sales creates a group only when a
    // sale falls into it, so the count is at least 1.
    const double total = money(g.total);
    return {{"name", name},
            {"orders", g.orders},
            {"guests", g.guests},
            {"total", total},
            {"avg", money(total / static_cast<double>(g.orders))}};
}

// Groups come out in the order their keys first appear; the callers sort them afterwards.
std::vector<Group> group_sales(const Records& sales,
                               const std::function<std::string(const Record&)>& keyf) {
    KeyedRows<Group> groups;
    for (const Record& s : sales) {
        const std::string key = keyf(s);
        Group& g = groups.at(key, [&] { return Group{key}; });
        g.orders += 1;
        g.guests += static_cast<int64_t>(number_of(s["guests"]));
        g.total += number_of(s["total"]);
    }
    return groups.rows;
}

Records by_total(const Records& sales, const char* column) {
    Records out;
    // Sales with no value in `column` share one group under the dash.
    for (const Group& g :
         group_sales(sales, [column](const Record& s) { return key_or_dash(s[column]); }))
        out.push_back(group_record(g, g.name));
    std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
        return a["total"].get<double>() > b["total"].get<double>();
    });
    return out;
}

Records by_hour(const Records& sales) {
    // Characters 11 and 12 of the time are the hour: a time part of "T14:30" gives "14", shown as
    // "14:00".
    std::vector<Group> groups = group_sales(sales, [](const Record& s) {
        const std::string at = text_of(s["created_at"]);
        return at.size() >= 13 ? at.substr(11, 2) : std::string(NO_NAME);
    });
    // Two-digit hours sort correctly as text, "09" before "14". The dash sorts after them, since
    // its bytes are above those of the digits.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.name < b.name; });
    Records out;
    for (const Group& g : groups) out.push_back(group_record(g, g.name + ":00"));
    return out;
}

double sum_of(const Records& rows, const char* column) {
    double sum = 0;
    for (const Record& r : rows) sum += number_of(r[column]);
    return sum;
}

}  // namespace

Record RestoranStore::rs_report_sales(const Record& start, const Record& end) {
    const ReportPeriod period = required_period(start, end);
    Params sale_params;
    // The left join keeps sales that have no restaurant order. It counts on at most one order per
    // sale, since a second would repeat the sale in every sum.
    const Records sales = conn().query(
        "SELECT s.created_at, s.total, s.discount, s.seller, s.cash_part, s.card_part, "
        "o.guests, o.service, o.hall_name FROM sales s LEFT JOIN rs_orders o ON o.sale_id = s.id "
        "WHERE s.status = 'completed'" +
            period_condition("s.created_at", period, sale_params),
        sale_params);
    const Products products = all_products(conn());
    Params item_params;
    const Records items = conn().query(
        "SELECT i.product_id, i.name, i.quantity, i.price, i.net, i.cost FROM sales s "
        "CROSS JOIN sale_items i ON i.sale_id = s.id WHERE s.status = 'completed'" +
            period_condition("s.created_at", period, item_params),
        item_params);
    DishTables tables;
    double net = 0, cost = 0;
    // One pass fills the dish and category tables and the headline net and cost from the same
    // lines.
    for (const Record& item : items) {
        add_item(tables, products, item);
        net += item_net(item);
        cost += number_of(item["cost"]) * number_of(item["quantity"]);
    }
    Params refund_params;
    // Refunds are picked by the time of the refund, not of the sale. A refunded sale is absent
    // from the figures above, even when it was sold in this period.
    const Record refunds = conn().query_one(
        "SELECT COUNT(*) AS n, COALESCE(SUM(total), 0) AS total FROM sales "
        "WHERE status = 'refunded'" +
            period_condition("refunded_at", period, refund_params),
        refund_params);

    const double total = money(sum_of(sales, "total"));
    net = money(net);
    cost = money(cost);
    const auto orders = static_cast<int64_t>(sales.size());
    // With no completed sales the average is 0 and the breakdowns are empty.
    return {{"total", total},
            {"net", net},
            {"cost", cost},
            {"profit", money(net - cost)},
            {"fc", food_cost(cost, net)},
            {"orders", orders},
            {"guests", static_cast<int64_t>(sum_of(sales, "guests"))},
            {"avg", orders ? money(total / static_cast<double>(orders)) : 0.0},
            {"discount", money(sum_of(sales, "discount"))},
            {"service", money(sum_of(sales, "service"))},
            {"cash", money(sum_of(sales, "cash_part"))},
            {"card", money(sum_of(sales, "card_part"))},
            {"refund_count", refunds["n"]},
            {"refund_total", money(number_of(refunds["total"]))},
            {"dishes", finish(tables.dishes.rows, true)},
            {"categories", finish(tables.categories.rows, false)},
            {"waiters", by_total(sales, "seller")},
            {"halls", by_total(sales, "hall_name")},
            {"hours", by_hour(sales)}};
}

}  // namespace varokan::restaurant
