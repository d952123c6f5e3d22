// The reorder list: products at or below their minimum stock, grouped by the supplier of
// their last completed goods receipt, with a quantity that brings stock to twice the minimum.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"

namespace varokan {
namespace {

constexpr const char* UNKNOWN_SUPPLIER = "Firma məlum deyil";
constexpr int SALES_WINDOW_DAYS = 30;

bool piece_unit(const std::string& unit) {
    static const std::set<std::string> PIECE_UNITS = {"ədəd", "porsiya", "qutu", "blok", "paket"};
    return PIECE_UNITS.count(unit) > 0;
}

// Local date and time 30 calendar days ago, in the stored ISO form of sale times.
std::string sales_window_start() {
    const std::string stamp = iso_micro(now());
    return iso_text(add_days(*iso_day_prefix(stamp), -SALES_WINDOW_DAYS)) + stamp.substr(10);
}

std::set<std::string> recently_sold(Database& db) {
    std::set<std::string> ids;
    for (const Record& id : db.column(
             "SELECT DISTINCT si.product_id FROM sale_items si JOIN sales s ON s.id = si.sale_id "
             "WHERE s.created_at >= ?",
             {sales_window_start()}))
        ids.insert(text_of(id));
    return ids;
}

// Every product's line on its newest completed receipt (the later line on a tie), by
// product id: one grouped read, however many products are listed.
std::map<std::string, Record> last_receipt_lines(Database& db) {
    std::map<std::string, Record> lines;
    // Newest first: the first line met of each product is its newest one.
    for (Record& row : db.query(
             "SELECT ri.product_id, r.supplier, ri.cost FROM receipt_items ri JOIN receipts r "
             "ON r.id = ri.receipt_id WHERE r.status = 'completed' "
             "ORDER BY r.created_at DESC, ri.id DESC"))
        lines.emplace(text_of(member(row, "product_id")), std::move(row));
    return lines;
}

// Enough to reach the greater of twice the minimum and the minimum plus one; at least 1.
Record suggested_qty(double min_stock, double stock, bool pieces) {
    const double target = std::max(2 * min_stock, min_stock + 1);
    const double need = std::max(1.0, target - std::max(stock, 0.0));
    // The binary noise of the subtraction (2.2 - 0.2 = 2.0000000000000004) must not
    // raise a whole number of pieces by one.
    if (pieces) return static_cast<int64_t>(std::ceil(round_places(need, 9)));
    return round_places(need, 3);
}

bool kept(const Record& p, const std::string& product_type) {
    const std::string type = text_of(member(p, "type"));
    if (!type.empty() && type != product_type) return false;
    return number_of(member(p, "stock")) <= number_of(member(p, "min_stock"));
}

}  // namespace

Record DataStore::reorder_list() {
    const std::set<std::string> sold = recently_sold(conn());
    const std::map<std::string, Record> lines = last_receipt_lines(conn());
    std::map<std::string, Records> named;
    Records unknown;
    for (const Record& p : *products()) {
        if (!kept(p, product_type())) continue;
        const std::string pid = text_of(member(p, "id"));
        const auto found = lines.find(pid);
        const Record line = found == lines.end() ? Record() : found->second;
        const std::string supplier = text_of(member(line, "supplier"));
        const double min_stock = number_of(member(p, "min_stock"));
        const std::string unit = text_of(member(p, "unit"));
        const double cost =
            line.is_null() ? number_of(member(p, "cost")) : number_of(member(line, "cost"));
        Record row = {
            {"product_id", member(p, "id")},
            {"name", member(p, "name")},
            {"barcode", text_of(member(p, "barcode"))},
            {"unit", unit},
            {"stock", member(p, "stock")},
            {"min_stock", member(p, "min_stock")},
            {"qty", suggested_qty(min_stock, number_of(member(p, "stock")), piece_unit(unit))},
            {"cost", cost},
            {"relevant", min_stock > 0 || sold.count(pid) > 0},
        };
        // A receipt may spell out the unknown group's own name: it is the same group.
        const bool known = !supplier.empty() && supplier != UNKNOWN_SUPPLIER;
        (known ? named[supplier] : unknown).push_back(std::move(row));
    }
    Record out = Record::object();
    for (auto& [supplier, rows] : named) out[supplier] = rows;
    if (!unknown.empty()) out[UNKNOWN_SUPPLIER] = unknown;
    return out;
}

}  // namespace varokan
