// The supplier movement table: three grouped queries over the period (receipt lines,
// return lines, sale lines), one pass over the active product list, and the rows put
// together here.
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

// Stock closer to zero than this counts as none.
constexpr double NO_STOCK = 1e-9;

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
    Movement* find(const std::string& key) {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second];
    }
    // The row of `key`, made when it is new; `fill` gives a new row its fields.
    template <class Fill>
    Movement& at(const std::string& key, Fill fill) {
        const auto [it, added] = index_.emplace(key, rows_.size());
        if (added) {
            rows_.emplace_back();
            fill(rows_.back());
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

double qty3(double v) { return py_round(v, 3); }

// The finished figures of a row: amounts and quantities rounded, the profit and the
// sell-through worked from the rounded values.
Record row_record(const Movement& m, bool goods, const std::map<std::string, double>& debts) {
    const double in_qty = qty3(m.in_qty), ret_qty = qty3(m.ret_qty), sold_qty = qty3(m.sold_qty);
    const double sold_sum = money(m.sold_sum), sold_cost = money(m.sold_cost);
    const double net = in_qty - ret_qty;
    const auto counted = std::count_if(m.items.begin(), m.items.end(), [](const std::string& id) { return !id.empty(); });
    Record r{{"supplier", m.supplier},
             {"product_id", goods && !m.product_id.empty() ? Record(m.product_id) : Record()},
             {"name", goods ? m.name : m.supplier},
             {"unit", goods ? m.unit : ""},
             {"in_qty", in_qty},
             {"in_sum", money(m.in_sum)},
             {"ret_qty", ret_qty},
             {"ret_sum", money(m.ret_sum)},
             {"sold_qty", sold_qty},
             {"sold_sum", sold_sum},
             {"sold_cost", sold_cost},
             {"profit", money(sold_sum - sold_cost)},
             {"sell_through", net > 0 ? Record(py_round(sold_qty / net * 100.0, 1)) : Record()},
             {"stock", qty3(m.stock)},
             {"stock_cost", money(m.stock_cost)},
             {"last_in", m.last_in},
             {"n_items", static_cast<int64_t>(counted)}};
    if (!goods) {
        const auto d = debts.find(m.supplier);
        r["debt"] = d == debts.end() ? Record() : Record(money(d->second));
    }
    return r;
}

// Each supplier's current debt by its trimmed name. Suppliers that share a name (an old
// database may hold two) share one row of the table, so their debts are added up. A failed
// read leaves the map empty: the table is still shown, without debts.
std::map<std::string, double> debts_by_name(DataStore& store) {
    std::map<std::string, double> debts;
    try {
        for (const Record& s : store.list_suppliers(false, true, nullptr, nullptr))
            debts[trim(text_of(s["name"]))] += number_of(member(s, "debt"));
    } catch (const std::exception&) {
        debts.clear();
    }
    return debts;
}

void sort_rows(std::vector<Movement>& all, bool goods) {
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
}

}  // namespace

// Without a supplier (null) the table has one row per supplier; with one (its name, or the
// empty text or NO_SUPPLIER_LABEL for the goods without a supplier) one row per product of it.
Records DataStore::supplier_movement(const Record& start, const Record& end, const Record& supplier) {
    const bool goods = !supplier.is_null();
    const std::string wanted = goods ? label_of(text_of(supplier)) : "";
    // The product's supplier label, and every product (archived ones too) for names and units.
    std::unordered_map<std::string, std::string> owner;
    const Record suppliers_of = product_suppliers();
    for (const auto& [pid, name] : suppliers_of.items()) owner[pid] = label_of(text_of(name));
    const std::unordered_map<std::string, Record> catalogue = _all_products_by_id();
    auto owner_of = [&](const std::string& pid) {
        const auto it = owner.find(pid);
        return it == owner.end() ? std::string(NO_SUPPLIER_LABEL) : it->second;
    };
    auto key_for = [&](const std::string& label, const std::string& pid) { return goods ? pid : label; };
    Rows rows;
    // The row a line of `label` and product `pid` goes to; null when this table leaves it out.
    auto row_for = [&](const std::string& label, const std::string& pid) -> Movement* {
        if (goods && label != wanted) return nullptr;
        return &rows.at(key_for(label, pid), [&](Movement& m) {
            m.supplier = label;
            m.product_id = pid;
            const auto p = pid.empty() ? catalogue.end() : catalogue.find(pid);
            m.name = pid.empty() ? label : p == catalogue.end() ? "" : text_of(member(p->second, "name"));
            m.unit = p == catalogue.end() ? "" : text_of(member(p->second, "unit"));
        });
    };
    const Params period{text_of(start), text_of(end)};
    // Lines of the period's documents grouped by the supplier named on them and product.
    auto each_doc_line = [&](const std::string& sql, auto add) {
        for (const Record& r : conn().query(std::string("SELECT ") + DOC_SUPPLIER + sql, period))
            if (Movement* m = row_for(label_of(text_of(r["sup"])), text_of(r["pid"]))) add(*m, r, text_of(r["pid"]));
    };
    each_doc_line(" AS sup, i.product_id AS pid, SUM(i.quantity) AS qty, SUM(i.total) AS sum, "
                  "MAX(d.created_at) AS last FROM receipt_items i JOIN receipts d ON d.id = i.receipt_id "
                  "LEFT JOIN suppliers s ON s.id = d.supplier_id WHERE d.status = 'completed' AND d.created_at >= ? "
                  "AND d.created_at < ? GROUP BY sup, i.product_id ORDER BY MIN(d.created_at)",
                  [](Movement& m, const Record& r, const std::string& pid) {
                      m.in_qty += number_of(r["qty"]);
                      m.in_sum += number_of(r["sum"]);
                      m.last_in = std::max(m.last_in, text_of(r["last"]));
                      m.items.insert(pid);
                  });
    // A return line's quantity is the size of its stock change, or of its quantity when the
    // line carries no change; return lines name no product of the row's own.
    each_doc_line(" AS sup, i.product_id AS pid, SUM(ABS(COALESCE(i.delta, i.quantity, 0))) AS qty, "
                  "SUM(ABS(COALESCE(i.total, 0))) AS sum FROM stock_doc_items i JOIN stock_docs d ON d.id = i.doc_id "
                  "LEFT JOIN suppliers s ON s.id = d.supplier_id WHERE d.kind = 'supplier_return' AND "
                  "d.status = 'completed' AND d.created_at >= ? AND d.created_at < ? GROUP BY sup, i.product_id "
                  "ORDER BY MIN(d.created_at)",
                  [](Movement& m, const Record& r, const std::string&) {
                      m.ret_qty += number_of(r["qty"]);
                      m.ret_sum += number_of(r["sum"]);
                  });
    for (const Record& r : conn().query(
             "SELECT i.product_id AS pid, SUM(i.quantity) AS qty, "
             "SUM(COALESCE(i.net, i.price * i.quantity)) AS sum, SUM(COALESCE(i.cost, p.cost, 0) * i.quantity) AS cost "
             "FROM sale_items i JOIN sales d ON d.id = i.sale_id LEFT JOIN products p ON p.id = i.product_id "
             "WHERE d.status = 'completed' AND d.created_at >= ? AND d.created_at < ? GROUP BY i.product_id "
             "ORDER BY MIN(d.created_at)",
             period)) {
        const std::string pid = text_of(r["pid"]);
        if (Movement* m = row_for(owner_of(pid), pid)) {
            m->sold_qty += number_of(r["qty"]);
            m->sold_sum += number_of(r["sum"]);
            m->sold_cost += number_of(r["cost"]);
            m->items.insert(pid);
        }
    }
    // Stock now of the active goods. Goods without stock make no row of their own, except in
    // a named supplier's row of the supplier table.
    const ProductList active = products();
    for (const Record& p : *active) {
        const std::string pid = text_of(member(p, "id"));
        const std::string label = owner_of(pid);
        if (goods && label != wanted) continue;
        const double stock = number_of(member(p, "stock"));
        const bool may_open = goods ? false : label != NO_SUPPLIER_LABEL;
        if (!may_open && std::fabs(stock) < NO_STOCK && !rows.find(key_for(label, pid))) continue;
        Movement* m = row_for(label, pid);
        m->stock += stock;
        m->stock_cost += std::max(stock, 0.0) * number_of(member(p, "cost"));
        m->items.insert(pid);
    }
    const std::map<std::string, double> debts = goods ? std::map<std::string, double>{} : debts_by_name(*this);
    std::vector<Movement>& all = rows.all();
    sort_rows(all, goods);
    Records out;
    out.reserve(all.size());
    for (const Movement& m : all) out.push_back(row_record(m, goods, debts));
    return out;
}

}  // namespace varokan
