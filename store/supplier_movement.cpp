// The supplier movement table: three grouped queries over the period (receipt lines,
// return lines, sale lines), one read of the catalogue, and the rows put together here.
#include "store/supplier_movement.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/data_store.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// A document's supplier: its own text, else the name of its supplier id, trimmed.
const char* const DOC_SUPPLIER = "TRIM(COALESCE(NULLIF(TRIM(d.supplier), ''), s.name, ''))";

struct Movement {
    std::string supplier, product_id, name, unit;
    double in_qty = 0, in_sum = 0, ret_qty = 0, ret_sum = 0;
    double sold_qty = 0, sold_sum = 0, sold_cost = 0, stock = 0, stock_cost = 0;
    std::string last_in;
    std::set<std::string> items;
};

// The rows in the order they were first made, found by their key.
class Rows {
  public:
    Movement& at(const std::string& key, const std::string& supplier, const std::string& pid) {
        const auto [it, added] = index_.emplace(key, rows_.size());
        if (added) {
            rows_.emplace_back();
            rows_.back().supplier = supplier;
            rows_.back().product_id = pid;
        }
        return rows_[it->second];
    }
    std::vector<Movement>& all() { return rows_; }

  private:
    std::unordered_map<std::string, size_t> index_;
    std::vector<Movement> rows_;
};

std::string label_of(const std::string& name) {
    const std::string t = trim(name);
    return t.empty() ? NO_SUPPLIER_LABEL : t;
}

double qty3(double v) { return std::round(v * 1000.0) / 1000.0; }

Record row_record(const Movement& m, bool goods, const std::map<std::string, double>& debts) {
    const double in_qty = qty3(m.in_qty), ret_qty = qty3(m.ret_qty), sold_qty = qty3(m.sold_qty);
    const double net = in_qty - ret_qty;
    Record r{{"supplier", m.supplier},
             {"product_id", goods ? Record(m.product_id) : Record()},
             {"name", goods ? m.name : m.supplier},
             {"unit", goods ? m.unit : ""},
             {"in_qty", in_qty},
             {"in_sum", money(m.in_sum)},
             {"ret_qty", ret_qty},
             {"ret_sum", money(m.ret_sum)},
             {"sold_qty", sold_qty},
             {"sold_sum", money(m.sold_sum)},
             {"sold_cost", money(m.sold_cost)},
             {"profit", money(m.sold_sum - m.sold_cost)},
             {"sell_through", net > 0 ? Record(std::round(sold_qty / net * 1000.0) / 10.0) : Record()},
             {"stock", qty3(m.stock)},
             {"stock_cost", money(m.stock_cost)},
             {"last_in", m.last_in},
             {"n_items", static_cast<int64_t>(m.items.size())}};
    if (!goods) {
        const auto d = debts.find(m.supplier);
        r["debt"] = d == debts.end() ? Record() : Record(d->second);
    }
    return r;
}

}  // namespace

Records DataStore::supplier_movement(const Record& start, const Record& end, const Record& supplier) {
    const bool goods = !supplier.is_null() && !text_of(supplier).empty();
    const std::string wanted = goods ? label_of(text_of(supplier)) : "";
    // The product's supplier label and its catalogue fields.
    std::unordered_map<std::string, std::string> owner;
    const Record suppliers_of = product_suppliers();
    for (const auto& [pid, name] : suppliers_of.items()) owner[pid] = label_of(text_of(name));
    struct Product {
        std::string name, unit;
        double stock, cost;
    };
    std::unordered_map<std::string, Product> catalogue;
    const Records products = conn().query("SELECT id, name, unit, stock, cost FROM products");
    for (const Record& p : products)
        catalogue[text_of(p["id"])] = {text_of(p["name"]), text_of(p["unit"]), number_of(p["stock"]),
                                       number_of(p["cost"])};
    auto owner_of = [&](const std::string& pid) {
        const auto it = owner.find(pid);
        return it == owner.end() ? std::string(NO_SUPPLIER_LABEL) : it->second;
    };
    Rows rows;
    // The row a product's figures go to under `label`; null when this level leaves it out.
    auto row_for = [&](const std::string& label, const std::string& pid, const std::string& line_name) -> Movement* {
        if (goods && label != wanted) return nullptr;
        Movement& m = goods ? rows.at(pid.empty() ? "#" + line_name : pid, label, pid) : rows.at(label, label, "");
        if (goods && m.name.empty()) {
            const auto p = catalogue.find(pid);
            m.name = p == catalogue.end() ? line_name : p->second.name;
            m.unit = p == catalogue.end() ? "" : p->second.unit;
        }
        m.items.insert(pid.empty() ? "#" + line_name : pid);
        return &m;
    };
    const Params period{text_of(start), text_of(end)};
    // Lines of the period's documents grouped by the supplier named on them and product.
    auto each_doc_line = [&](const std::string& sql, auto add) {
        for (const Record& r : conn().query(std::string("SELECT ") + DOC_SUPPLIER + sql, period))
            if (Movement* m = row_for(label_of(text_of(r["sup"])), text_of(r["pid"]), text_of(r["name"]))) add(*m, r);
    };
    each_doc_line(" AS sup, i.product_id AS pid, MAX(i.name) AS name, SUM(i.quantity) AS qty, SUM(i.total) AS sum, "
                  "MAX(d.created_at) AS last FROM receipt_items i JOIN receipts d ON d.id = i.receipt_id "
                  "LEFT JOIN suppliers s ON s.id = d.supplier_id WHERE d.status = 'completed' AND d.created_at >= ? "
                  "AND d.created_at < ? GROUP BY sup, i.product_id ORDER BY MIN(d.created_at)",
                  [](Movement& m, const Record& r) {
                      m.in_qty += number_of(r["qty"]);
                      m.in_sum += number_of(r["sum"]);
                      m.last_in = std::max(m.last_in, text_of(r["last"]));
                  });
    each_doc_line(" AS sup, i.product_id AS pid, MAX(i.name) AS name, SUM(ABS(i.delta)) AS qty, SUM(ABS(i.total)) AS "
                  "sum FROM stock_doc_items i JOIN stock_docs d ON d.id = i.doc_id LEFT JOIN suppliers s ON s.id = "
                  "d.supplier_id WHERE d.kind = 'supplier_return' AND d.status = 'completed' AND d.created_at >= ? "
                  "AND d.created_at < ? GROUP BY sup, i.product_id ORDER BY MIN(d.created_at)",
                  [](Movement& m, const Record& r) {
                      m.ret_qty += number_of(r["qty"]);
                      m.ret_sum += number_of(r["sum"]);
                  });
    for (const Record& r : conn().query(
             "SELECT i.product_id AS pid, MAX(i.name) AS name, SUM(i.quantity) AS qty, "
             "SUM(COALESCE(i.net, i.price * i.quantity)) AS sum, SUM(COALESCE(i.cost, p.cost, 0) * i.quantity) AS cost "
             "FROM sale_items i JOIN sales d ON d.id = i.sale_id LEFT JOIN products p ON p.id = i.product_id "
             "WHERE d.status = 'completed' AND d.created_at >= ? AND d.created_at < ? GROUP BY i.product_id "
             "ORDER BY MIN(d.created_at)",
             period)) {
        const std::string pid = text_of(r["pid"]);
        if (Movement* m = row_for(owner_of(pid), pid, text_of(r["name"]))) {
            m->sold_qty += number_of(r["qty"]);
            m->sold_sum += number_of(r["sum"]);
            m->sold_cost += number_of(r["cost"]);
        }
    }
    for (const Record& p : products) {
        const std::string pid = text_of(p["id"]);
        const std::string label = owner_of(pid);
        const Product& prod = catalogue[pid];
        // Goods without stock make no row of their own, except a named supplier's row.
        const bool counts = std::fabs(prod.stock) >= 1e-9 || (!goods && label != NO_SUPPLIER_LABEL);
        if (!counts) continue;
        if (Movement* m = row_for(label, pid, prod.name)) {
            m->stock += prod.stock;
            m->stock_cost += std::max(prod.stock, 0.0) * prod.cost;
        }
    }
    std::map<std::string, double> debts;
    if (!goods) {
        try {
            for (const Record& s : list_suppliers(false, true, nullptr, nullptr))
                debts.emplace(trim(text_of(s["name"])), number_of(member(s, "debt")));
        } catch (const std::exception&) {
            // Without the supplier list the debts stay empty.
        }
    }
    std::vector<Movement>& all = rows.all();
    if (goods)
        std::stable_sort(all.begin(), all.end(), [](const Movement& a, const Movement& b) {
            if (money(a.sold_sum) != money(b.sold_sum)) return money(a.sold_sum) > money(b.sold_sum);
            return pylower(a.name) < pylower(b.name);
        });
    else
        std::stable_sort(all.begin(), all.end(), [](const Movement& a, const Movement& b) {
            const bool a_none = a.supplier == NO_SUPPLIER_LABEL, b_none = b.supplier == NO_SUPPLIER_LABEL;
            if (a_none != b_none) return b_none;
            return money(a.in_sum) + money(a.sold_sum) > money(b.in_sum) + money(b.sold_sum);
        });
    Records out;
    out.reserve(all.size());
    for (const Movement& m : all) out.push_back(row_record(m, goods, debts));
    return out;
}

}  // namespace varokan
