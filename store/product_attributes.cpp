// Product attributes the general update leaves alone: the unit, the VAT and discount
// flags switched for many products at once, and the supplier each product belongs to.
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/data_store.h"
#include "store/product_locks.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr size_t MAX_UNIT = 20;

// Sets one flag column of many products in one batch, then reloads the product list.
void set_flag(DataStore& store, const char* statement, const Record& ids, const Record& value) {
    const Texts list = id_texts(ids);
    if (list.empty()) return;
    const int flag = truth_of(value) ? 1 : 0;
    std::vector<Params> rows;
    for (const std::string& id : list) rows.push_back({flag, id});
    store.conn().transaction([&] { store.conn().run_many(statement, rows); });
    store.reload_products();
}

// Receipt lines of one supplier's completed receipts, oldest receipt first.
Records supplier_receipt_lines(Database& db, const std::string& sid) {
    return db.query(
        "SELECT ri.product_id, ri.cost, ri.quantity, r.created_at FROM receipt_items ri "
        "JOIN receipts r ON r.id = ri.receipt_id "
        "WHERE r.supplier_id = ? AND r.status = 'completed' "
        "AND COALESCE(ri.product_id, '') != '' ORDER BY r.created_at, ri.id",
        {sid});
}

Record purchase_entry(double last_cost, const std::string& last_date, int64_t times, double qty) {
    return {{"last_cost", last_cost}, {"last_date", last_date}, {"times", times}, {"qty", qty}};
}

}  // namespace

Texts DataStore::active_product_ids(const Record& ids) const {
    Texts out;
    for (std::string& id : chosen_ids(ids))
        if (product_by_id(id)) out.push_back(std::move(id));
    return out;
}

bool DataStore::set_product_unit(const std::string& pid, const Record& unit) {
    const std::string chosen = cut_chars(collapse_spaces(text_of(unit)), MAX_UNIT);
    if (chosen.empty()) return false;
    const Record* p = product_by_id(pid);
    if (!p) return false;
    const std::string old = text_of(member(*p, "unit"));
    if (old == chosen) return false;
    check_product_locks(*this, *p, Record{{"unit", chosen}});
    // The record goes away with the reload; keep what the audit row needs.
    const std::string name = text_of(member(*p, "name"));
    conn().transaction([&] {
        conn().run("UPDATE products SET unit = ? WHERE id = ?", {chosen, pid});
    });
    reload_products();
    audit("Ölçü vahidi dəyişdi", name + ": " + (old.empty() ? "—" : old) + " → " + chosen);
    return true;
}

void DataStore::set_vat_eligible(const Record& ids, const Record& value) {
    set_flag(*this, "UPDATE products SET vat_eligible = ? WHERE id = ?", ids, value);
}

void DataStore::set_discount_eligible(const Record& ids, const Record& value) {
    set_flag(*this, "UPDATE products SET discount_eligible = ? WHERE id = ?", ids, value);
}

Record DataStore::product_suppliers() {
    // Product id -> place in `pairs`: a shop's whole catalogue may be mapped, and looking a
    // key up in the record itself would go through every key before it.
    std::unordered_map<std::string, size_t> at;
    std::vector<std::pair<std::string, std::string>> pairs;
    const auto put = [&](std::string pid, std::string name) {
        if (pid.empty()) return;
        const auto [it, added] = at.emplace(pid, pairs.size());
        if (added)
            pairs.emplace_back(std::move(pid), std::move(name));
        else
            pairs[it->second].second = std::move(name);
    };
    // The latest completed receipt that names a supplier, then the supplier set by hand.
    for (const Record& row : conn().query(
             "SELECT ri.product_id, r.supplier FROM receipt_items ri JOIN receipts r ON r.id = "
             "ri.receipt_id WHERE r.status = 'completed' AND COALESCE(r.supplier, '') != '' "
             "ORDER BY r.created_at"))
        put(text_of(row["product_id"]), text_of(row["supplier"]));
    for (const Record& row :
         conn().query("SELECT p.id, s.name FROM products p JOIN suppliers s ON s.id = "
                      "p.supplier_id WHERE COALESCE(p.supplier_id, '') != ''"))
        put(text_of(row["id"]), text_of(row["name"]));
    Record out = Record::object();
    auto& members = out.get_ref<Record::object_t&>();
    members.reserve(pairs.size());
    // Each key once already: the members go in as they are.
    for (auto& [pid, name] : pairs) members.Container::emplace_back(std::move(pid), Record(std::move(name)));
    return out;
}

Record DataStore::supplier_products(const std::string& sid) {
    Record out = Record::object();
    // An empty id is "no supplier": it must not gather every product without one.
    if (sid.empty()) return out;
    for (const Record& line : supplier_receipt_lines(conn(), sid)) {
        const std::string pid = text_of(line["product_id"]);
        const Record& was = member(out, pid);
        const int64_t times = was.is_null() ? 1 : was["times"].get<int64_t>() + 1;
        const double qty = number_of(member(was, "qty")) + number_of(line["quantity"]);
        out[pid] = purchase_entry(number_of(line["cost"]), text_of(line["created_at"]), times,
                                  round_places(qty, 3));
    }
    for (const Record& id : conn().column("SELECT id FROM products WHERE supplier_id = ?", {sid})) {
        const std::string pid = text_of(id);
        if (!out.contains(pid)) out[pid] = purchase_entry(0, "", 0, 0);
    }
    return out;
}

int64_t DataStore::set_products_supplier(const Record& pids, const Record& supplier_id) {
    const std::string sid = text_of(supplier_id);
    std::string shown = "firma silindi";
    if (!sid.empty()) {
        Record supplier = get_supplier(sid);
        if (supplier.is_null()) throw ValidationError("Firma tapılmadı");
        shown = text_of(supplier["name"]);
    }
    const Texts ids = active_product_ids(pids);
    if (ids.empty()) return 0;
    std::vector<Params> rows;
    for (const std::string& id : ids) rows.push_back({sid, id});
    conn().transaction(
        [&] { conn().run_many("UPDATE products SET supplier_id = ? WHERE id = ?", rows); });
    reload_products();
    const int64_t count = static_cast<int64_t>(ids.size());
    audit("Firma aid edildi (toplu)", std::to_string(count) + " mal → " + shown);
    return count;
}

}  // namespace varokan
