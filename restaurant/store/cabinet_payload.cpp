// The restaurant's owner's cabinet summary: the retail summary with the stock counted over
// the kinds that hold stock (a dish has none of its own, so it never counts as used up)
// and, in every day, the day's restaurant figures: bills, guests, average bill, service
// charges, discounts, food cost and the best waiters and halls.
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_store.h"
#include "store/cabinet.h"
#include "store/money.h"

namespace varokan::restaurant {

namespace {

// How many waiters and halls a day of the summary lists, best takings first.
constexpr size_t CABINET_WAITERS = 15;
constexpr size_t CABINET_HALLS = 10;

// The key of a group of bills; "—" when the bill has none.
std::string group_key(const Record& v) {
    const std::string key = text_of(v);
    return key.empty() ? "—" : key;
}

// The bills of the rows grouped by `field`, in order of the first bill of each group, then
// sorted by takings, highest first (equal takings keep that order). Each row holds `name`,
// `orders`, `guests` and `total` (rounded to 2 decimals).
Records bill_groups(const Records& sales, const std::string& field) {
    Records groups;
    std::map<std::string, size_t> at;
    for (const Record& s : sales) {
        const std::string key = group_key(s[field]);
        auto [it, fresh] = at.emplace(key, groups.size());
        if (fresh) groups.push_back({{"name", key}, {"orders", 0}, {"guests", 0}, {"total", 0.0}});
        Record& g = groups[it->second];
        g["orders"] = g["orders"].get<int64_t>() + 1;
        g["guests"] = g["guests"].get<int64_t>() + static_cast<int64_t>(number_of(s["guests"]));
        g["total"] = g["total"].get<double>() + number_of(s["total"]);
    }
    for (Record& g : groups) g["total"] = money(g["total"].get<double>());
    std::stable_sort(groups.begin(), groups.end(), [](const Record& a, const Record& b) {
        return a["total"].get<double>() > b["total"].get<double>();
    });
    return groups;
}

Record first_rows(const Records& rows, size_t n) {
    Record out = Record::array();
    for (size_t i = 0; i < rows.size() && i < n; ++i) out.push_back(rows[i]);
    return out;
}

// The food cost of a period in percent (1 decimal): the line costs over the dish sales after
// discounts; none when the dish sales are not above 0. A line without `net` counts its
// price times its quantity, one without cost counts 0.
Record period_food_cost(Database& db, const std::string& start, const std::string& end) {
    double net = 0.0, cost = 0.0;
    for (const Record& i :
         db.query("SELECT i.price, i.quantity, i.net, i.cost FROM sale_items i JOIN sales s "
                  "ON s.id = i.sale_id WHERE s.status = 'completed' AND s.created_at >= ? AND "
                  "s.created_at < ?",
                  {start, end})) {
        const double qty = number_of(i["quantity"]);
        const double line_net = number_of(i["net"]);
        net += line_net != 0.0 ? line_net : number_of(i["price"]) * qty;
        cost += number_of(i["cost"]) * qty;
    }
    net = money(net);
    cost = money(cost);
    if (!(net > 0)) return nullptr;
    return py_round(cost / net * 100.0, 1);
}

// The restaurant figures of the bills completed in [start, end): one row per sale, with
// the guests, service charge and hall of the order that was paid by it (none for a sale
// made without an order). Amounts are rounded as money, half up to the qəpik.
Record day_restaurant_block(Database& db, const std::string& start, const std::string& end) {
    const Records sales = db.query(
        "SELECT s.total, s.discount, s.seller, o.guests, o.service, o.hall_name FROM sales s "
        "LEFT JOIN rs_orders o ON o.sale_id = s.id WHERE s.status = 'completed' AND "
        "s.created_at >= ? AND s.created_at < ?",
        {start, end});
    double total = 0.0, discount = 0.0, service = 0.0;
    int64_t guests = 0;
    for (const Record& s : sales) {
        total += number_of(s["total"]);
        discount += number_of(s["discount"]);
        service += number_of(s["service"]);
        guests += static_cast<int64_t>(number_of(s["guests"]));
    }
    total = money(total);
    const auto orders = static_cast<int64_t>(sales.size());
    Record block = Record::object();
    block["orders"] = orders;
    block["guests"] = guests;
    block["avg_check"] = orders ? money(total / static_cast<double>(orders)) : 0.0;
    block["service"] = money(service);
    block["discount"] = money(discount);
    block["food_cost"] = period_food_cost(db, start, end);
    block["waiters"] = first_rows(bill_groups(sales, "seller"), CABINET_WAITERS);
    block["halls"] = first_rows(bill_groups(sales, "hall_name"), CABINET_HALLS);
    return block;
}

}  // namespace

Record RestoranStore::cabinet_payload(int64_t days) {
    Record payload = DataStore::cabinet_payload(days);
    Records stocked;
    for (const Record& p : rs_products(Record(RS_STOCKED)))
        if (!truth_of(member(p, "archived"))) stocked.push_back(p);
    // `value_price` is the stock at sale price, as its name says; a raw material with no
    // sale price adds nothing to it.
    payload["stock"] = cabinet_stock(stocked);
    for (Record& day : payload["days"]) {
        const std::string date = text_of(day["day"]);
        day["restaurant"] =
            day_restaurant_block(conn(), day_start_text(date), next_day_start_text(date));
    }
    return payload;
}

}  // namespace varokan::restaurant
