// The restaurant's stock reports: what moved each stocked product's stock over a period
// (receipts, sales through recipes, write-offs, supplier returns, counts), with the balances
// at both ends, and the list of one product's stock events. Nothing is stored: the balances
// are taken back from the current stock by what moved after the period.
#include <algorithm>
#include <unordered_map>

#include "restaurant/store/product_kinds.h"
#include "restaurant/store/report_periods.h"
#include "restaurant/store/restoran_store.h"
#include "store/money.h"
#include "store/reading_order.h"

namespace varokan::restaurant {

namespace {

constexpr double MOVED_EPSILON = 1e-9;
constexpr size_t STOCK_ROW_FIELDS = 15;

// The total a stock document of `kind` adds to: counts, transfers and warehouse moves all
// go to `inventory`.
double& document_total(RsMoveTotals& t, const std::string& kind) {
    if (kind == "writeoff") return t.writeoff;
    if (kind == "supplier_return") return t.supplier_return;
    return t.inventory;
}

// Adds each (product, sum) row of `sql` to `field` of that product's totals, times `sign`.
template <class Field>
void add_sums(Database& db, const std::string& sql, const Params& params, double sign,
              RsMoveMap& totals, Field field) {
    for (const Record& row : db.query(sql, params)) {
        const std::string pid = text_of(row["pid"]);
        if (pid.empty()) continue;
        field(totals[pid], text_of(member(row, "kind"))) += sign * number_of(row["qty"]);
    }
}

// One pass over the documents of a kind: by their creation, or by their cancellation
// (cancelled documents only), which takes back what the creation gave.
struct Pass {
    const char* time_column;
    double sign;
    bool cancelled_only;
};
constexpr Pass PASSES[] = {{"created_at", 1.0, false}, {"cancelled_at", -1.0, true}};

// The sums are driven by the documents' times: the documents of the range are found first
// and their lines through their own index, never by scanning every line in product order
// (which the grouping alone would tempt the planner into).
std::string pass_condition(const std::string& alias, const Pass& pass, const ReportPeriod& period,
                           Params& params) {
    std::string sql = pass.cancelled_only ? " AND " + alias + ".status = 'cancelled'" : "";
    return sql + period_condition(alias + "." + pass.time_column, period, params);
}

std::string receipt_sums_sql(const Pass& pass, const ReportPeriod& period, Params& params) {
    return "SELECT ri.product_id AS pid, SUM(ri.quantity) AS qty FROM receipts r "
           "CROSS JOIN receipt_items ri ON ri.receipt_id = r.id WHERE 1" +
           pass_condition("r", pass, period, params) + " GROUP BY ri.product_id";
}

std::string document_sums_sql(const Pass& pass, const ReportPeriod& period, Params& params) {
    return "SELECT d.kind AS kind, i.product_id AS pid, SUM(i.delta) AS qty "
           "FROM stock_docs d CROSS JOIN stock_doc_items i ON i.doc_id = d.id WHERE 1" +
           pass_condition("d", pass, period, params) + " GROUP BY d.kind, i.product_id";
}

double round3(double v) { return py_round(v, 3); }

bool moved(const Record& row) {
    for (const char* key : {"in", "sale", "writeoff", "return", "inventory"})
        if (std::abs(row[key].get<double>()) > MOVED_EPSILON) return true;
    return false;
}

Record stock_row(const Record& p, const RsMoveTotals& period, const RsMoveTotals& later) {
    const double close = number_of(member(p, "stock")) - later.sum();
    const double cost = number_of(member(p, "cost"));
    const double close3 = round3(close);
    // Filled key by key into room made for all fields: a report of many thousand rows is
    // built noticeably faster so than from nested initialiser lists.
    Record row = Record::object();
    row.get_ref<Record::object_t&>().reserve(STOCK_ROW_FIELDS);
    row["id"] = member(p, "id");
    row["name"] = text_of(member(p, "name"));
    row["category"] = text_of(member(p, "category"));
    row["unit"] = text_of(member(p, "unit"));
    row["kind"] = rs_kind_of(p);
    row["cost"] = cost;
    row["open"] = round3(close - period.sum());
    row["in"] = round3(period.in);
    row["sale"] = round3(period.sale);
    row["writeoff"] = round3(period.writeoff);
    row["return"] = round3(period.supplier_return);
    row["inventory"] = round3(period.inventory);
    row["close"] = close3;
    row["value"] = money(std::max(close3, 0.0) * cost);
    row["moved"] = moved(row);
    return row;
}

const RsMoveTotals& totals_of(const RsMoveMap& map, const std::string& pid) {
    static const RsMoveTotals none;
    auto it = map.find(pid);
    return it == map.end() ? none : it->second;
}

}  // namespace

RsMoveMap RestoranStore::_rs_moves(const std::string& start,
                                   const std::optional<std::string>& end) {
    const ReportPeriod period{start, end};
    RsMoveMap totals;
    auto in = [](RsMoveTotals& t, const std::string&) -> double& { return t.in; };
    auto sale = [](RsMoveTotals& t, const std::string&) -> double& { return t.sale; };
    for (const Pass& pass : PASSES) {
        Params params;
        const std::string sql = receipt_sums_sql(pass, period, params);
        add_sums(conn(), sql, params, pass.sign, totals, in);
    }
    for (const Pass& pass : PASSES) {
        Params params;
        const std::string sql = document_sums_sql(pass, period, params);
        add_sums(conn(), sql, params, pass.sign, totals, document_total);
    }
    Params params;
    const std::string sql =
        "SELECT product_id AS pid, SUM(delta) AS qty FROM rs_stock_moves INDEXED BY idx_rs_moves "
        "WHERE 1" +
        period_condition("created_at", period, params) + " GROUP BY product_id";
    add_sums(conn(), sql, params, 1.0, totals, sale);
    return totals;
}

Records RestoranStore::rs_report_stock(const Record& start, const Record& end) {
    const ReportPeriod period = required_period(start, end);
    const RsMoveMap in_period = _rs_moves(*period.start, period.end);
    const RsMoveMap later = _rs_moves(*period.end, std::nullopt);
    // The stocked products of the in-memory list, read in place rather than copied.
    const ProductList list = products();
    std::unordered_map<std::string, std::string> category_keys;
    std::vector<std::pair<std::pair<std::string, std::string>, Record>> keyed;
    for (const Record& p : *list) {
        const std::string kind = rs_kind_of(p);
        if (std::find(RS_STOCKED.begin(), RS_STOCKED.end(), kind) == RS_STOCKED.end()) continue;
        const std::string pid = text_of(member(p, "id"));
        Record row = stock_row(p, totals_of(in_period, pid), totals_of(later, pid));
        const std::string& category = row["category"].get_ref<const std::string&>();
        auto cat = category_keys.find(category);
        if (cat == category_keys.end())
            cat = category_keys.emplace(category, reading_key(category)).first;
        keyed.push_back({{cat->second, reading_key(row["name"].get_ref<const std::string&>())},
                         std::move(row)});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Records rows;
    rows.reserve(keyed.size());
    for (auto& [key, row] : keyed) rows.push_back(std::move(row));
    return rows;
}

}  // namespace varokan::restaurant
