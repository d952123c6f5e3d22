// The goods of a period: per product, per category and per supplier, over the lines of the
// sales still completed (report_periods.h ITEMS), with returns without a receipt as
// negative lines.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/data_store.h"
#include "store/money.h"
#include "store/report_periods.h"
#include "store/supplier_movement.h"

namespace varokan {
namespace {

// A sale line's group: its product id, or for a line without one its name.
const char* const LINE_PID = "NULLIF(i.product_id, '')";

// Tests the text form of the value, so a stored empty string also gets `otherwise`.
std::string or_text(const Record& v, const char* otherwise) {
    const std::string t = text_of(v);
    return t.empty() ? otherwise : t;
}

// The supplier a product's sales are credited to: the map's entry, else NO_SUPPLIER_LABEL.
std::string credited_supplier(const Record& suppliers, const std::string& pid) {
    // An empty id skips the lookup, and an entry whose name is empty counts as no supplier. Both
    // supplier reports go through here, so they must credit a product alike.
    const std::string name = pid.empty() ? "" : text_of(member(suppliers, pid));
    return name.empty() ? NO_SUPPLIER_LABEL : name;
}

}  // namespace

// Groups by product id, and only lines without an id also by name. Grouping by pid alone would
// merge them: "Bag" and "Cup", both without an id, have a NULL pid and would become one row. Lines
// of one id stay together even when their names differ, and MAX then picks one name. Rows come in
// order of unrounded revenue.
Records DataStore::report_products(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    const std::string sql =
        std::string("SELECT ") + LINE_PID +
        " AS pid, MAX(i.name) AS line_name, "
        "MAX(p.id) AS product, MAX(p.name) AS name, MAX(p.category) AS category, "
        "MAX(p.stock) AS stock, MAX(p.unit) AS unit, SUM(i.quantity) AS qty, SUM(" +
        report_sql::REV + ") AS revenue, SUM(" + report_sql::COST + ") AS cost " +
        report_sql::ITEMS + " GROUP BY pid, CASE WHEN " + LINE_PID +
        " IS NULL THEN i.name END ORDER BY revenue DESC";
    Records rows;
    for (const Record& g : conn().query(sql, a.params())) {
        // MAX(p.id) is NULL when no product row matched the group. Such a row takes its name from
        // the sale lines, a dash as category, an empty unit and a null stock, which keeps an
        // unknown stock distinct from 0.
        const bool product = !g["product"].is_null();
        const double revenue = number_of(g["revenue"]), cost = number_of(g["cost"]);
        const std::string name = text_of(g["name"]);
        rows.push_back(Record{{"pid", g["pid"].is_null() ? g["line_name"] : g["pid"]},
                              {"name", product && !name.empty() ? name : text_of(g["line_name"])},
                              {"category", product ? or_text(g["category"], "—") : "—"},
                              {"qty", number_of(g["qty"])},
                              {"stock", product ? g["stock"] : Record()},
                              {"unit", product ? text_of(g["unit"]) : ""},
                              {"revenue", money(revenue)},
                              {"cost", money(cost)},
                              {"profit", money(revenue - cost)}});
    }
    return rows;
}

// GROUP BY 1 means the first selected column, so the CAT expression must stay first in the SELECT.
// Profit is taken from the unrounded sums here, as in report_products.
Records DataStore::report_categories(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    const std::string sql = std::string("SELECT ") + report_sql::CAT +
                            " AS category, SUM(i.quantity) AS qty, SUM(" + report_sql::REV +
                            ") AS revenue, SUM(" + report_sql::COST + ") AS cost " +
                            report_sql::ITEMS + " GROUP BY 1 ORDER BY revenue DESC";
    Records rows;
    for (const Record& g : conn().query(sql, a.params())) {
        const double revenue = number_of(g["revenue"]), cost = number_of(g["cost"]);
        rows.push_back(Record{{"category", text_of(g["category"])},
                              {"qty", number_of(g["qty"])},
                              {"revenue", money(revenue)},
                              {"cost", money(cost)},
                              {"profit", money(revenue - cost)}});
    }
    return rows;
}

// Sums per product in SQL, then folds the products into suppliers in memory. Lines without an id
// form a single NULL group, since they share one supplier label anyway.
Records DataStore::report_suppliers(const Record& start, const Record& end) {
    const ReportBounds a = report_bounds(start, end);
    const std::string sql = std::string("SELECT ") + LINE_PID +
                            " AS pid, SUM(i.quantity) AS qty, SUM(" + report_sql::REV +
                            ") AS revenue, SUM(" + report_sql::COST + ") AS cost " +
                            report_sql::ITEMS + " GROUP BY pid";
    const Records groups = conn().query(sql, a.params());
    const Record suppliers = product_suppliers();
    struct Sums {
        std::string supplier;
        int64_t items = 0;
        double qty = 0, revenue = 0, cost = 0;
    };
    std::vector<Sums> acc;
    // Maps a supplier to its position in `acc`, not to an address, because push_back may move the
    // elements.
    std::unordered_map<std::string, size_t> index;
    for (const Record& g : groups) {
        const std::string name = credited_supplier(suppliers, text_of(g["pid"]));
        // acc.size() is the position a new supplier is about to get. For suppliers A, B, A the
        // positions are 0, 1, 0, and the third emplace adds nothing.
        const auto [it, added] = index.emplace(name, acc.size());
        if (added) acc.push_back(Sums{name});
        Sums& s = acc[it->second];
        // Counts product groups, not sale lines: three products sold ten times each give 3.
        s.items += 1;
        s.qty += number_of(g["qty"]);
        s.revenue += number_of(g["revenue"]);
        s.cost += number_of(g["cost"]);
    }
    // Rounding comes before the sort and the profit, so both work on the figures the report shows.
    for (Sums& s : acc) {
        s.revenue = money(s.revenue);
        s.cost = money(s.cost);
    }
    // The row without a supplier goes last whatever its revenue: A 50, no supplier 900, B 70
    // become B, A, no supplier. Equal revenues keep the order in which the suppliers were first
    // met.
    std::stable_sort(acc.begin(), acc.end(), [](const Sums& x, const Sums& y) {
        const bool xn = x.supplier == NO_SUPPLIER_LABEL, yn = y.supplier == NO_SUPPLIER_LABEL;
        return xn != yn ? !xn : x.revenue > y.revenue;
    });
    Records rows;
    // Rounding the quantity drops the noise of adding doubles, such as 0.1 + 0.2 giving
    // 0.30000000000000004.
    for (const Sums& s : acc)
        rows.push_back(Record{{"supplier", s.supplier},
                              {"items", s.items},
                              {"qty", py_round(s.qty, 3)},
                              {"revenue", s.revenue},
                              {"cost", s.cost},
                              {"profit", money(s.revenue - s.cost)}});
    return rows;
}

// Filters the full product report, so the rows keep its revenue order and rounding. `supplier`
// must match the credited name exactly; passing NO_SUPPLIER_LABEL lists the goods without one.
// Lines without an id appear here as one row per name, while report_suppliers counts them as one
// item.
Records DataStore::report_supplier_products(const Record& start, const Record& end,
                                            const Record& supplier) {
    const Records products = report_products(start, end);
    const Record suppliers = product_suppliers();
    const std::string wanted = text_of(supplier);
    Records rows;
    for (const Record& r : products) {
        // A row keyed by a line's name finds no product id in the map: NO_SUPPLIER_LABEL's.
        if (credited_supplier(suppliers, text_of(r["pid"])) == wanted) rows.push_back(r);
    }
    return rows;
}

}  // namespace varokan
