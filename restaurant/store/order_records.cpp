// Bills as the order store hands them out, and the lookups every order operation is built
// from: a table's open bill, where a merged-away bill went, a bill with its lines and live
// totals, the guards of writes on open bills and lines, and the bill number of the day.
#include <cmath>

#include "restaurant/store/bill_totals.h"
#include "restaurant/store/order_rows.h"
#include "restaurant/store/restoran_store.h"
#include "store/clock.h"
#include "store/errors.h"

namespace varokan::restaurant {

namespace {

// A chain of merges is followed this many hops at most.
constexpr int MAX_ALIAS_HOPS = 6;

// A line id that is a whole number names a row number too.
std::optional<int64_t> row_number(const Record& item_id) {
    if (item_id.is_number_integer()) return item_id.get<int64_t>();
    if (item_id.is_number_float()) {
        const double d = item_id.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
            return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

// The live totals of an open bill from its lines that are not void, in line order.
void set_live_totals(Record& order) {
    double sum = 0.0;
    for (const Record& line : order["items"])
        if (!truth_of(line["void"])) sum += number_of(line["price"]) * number_of(line["qty"]);
    const BillTotals t = rs_totals(sum, order["discount_pct"], order["service_pct"]);
    order["subtotal"] = t.subtotal;
    order["discount"] = t.discount;
    order["service"] = t.service;
    order["total"] = t.total;
}

}  // namespace

Record RestoranStore::rs_open_order_of(const std::string& table_id) {
    return conn().scalar(
        "SELECT id FROM rs_orders WHERE table_id = ? AND status = 'open' "
        "ORDER BY opened_at, rowid LIMIT 1",
        {table_id});
}

std::string RestoranStore::_rs_resolve(const std::string& oid) {
    std::string current = oid;
    for (int hop = 0; hop < MAX_ALIAS_HOPS; ++hop) {
        const Record dst = conn().scalar("SELECT dst FROM rs_order_alias WHERE src = ?", {current});
        if (dst.is_null()) break;
        current = text_of(dst);
    }
    return current;
}

Record RestoranStore::rs_order(const std::string& oid) {
    const std::string id = _rs_resolve(oid);
    Record order = conn().query_one("SELECT * FROM rs_orders WHERE id = ?", {id});
    if (order.is_null()) return nullptr;
    Record items = Record::array();
    int64_t unsent = 0;
    for (Record& row :
         conn().query("SELECT * FROM rs_order_items WHERE order_id = ? ORDER BY id", {id})) {
        if (!truth_of(row["void"]) && !truth_of(row["sent"])) ++unsent;
        items.push_back(order_line(std::move(row)));
    }
    order["items"] = std::move(items);
    if (text_of(order["status"]) == "open") set_live_totals(order);
    order["unsent"] = unsent;
    return order;
}

Record RestoranStore::_rs_open(const std::string& oid) {
    Record order = rs_order(oid);
    if (order.is_null()) throw ValidationError(NO_ORDER);
    if (text_of(order["status"]) != "open") throw ValidationError(ORDER_CLOSED);
    return order;
}

Record RestoranStore::_rs_item(const Record& item_id) {
    const std::optional<int64_t> row = row_number(item_id);
    Record line = conn().query_one(
        "SELECT i.*, o.status AS order_status FROM rs_order_items i "
        "LEFT JOIN rs_orders o ON o.id = i.order_id WHERE i.uid = ? OR i.id = ? "
        "ORDER BY i.uid = ? DESC LIMIT 1",
        {text_of(item_id), row ? Record(*row) : Record(nullptr), text_of(item_id)});
    if (line.is_null()) throw ValidationError(NO_LINE);
    if (text_of(line["order_status"]) != "open") throw ValidationError(ORDER_CLOSED);
    return line;
}

bool RestoranStore::_rs_closed_late(const Record& oid, const Record& item_id) {
    Record status;
    if (!item_id.is_null())
        status = conn().scalar(
            "SELECT o.status FROM rs_order_items i JOIN rs_orders o ON o.id = i.order_id "
            "WHERE i.uid = ?",
            {text_of(item_id)});
    else if (is_given(oid))
        status =
            conn().scalar("SELECT status FROM rs_orders WHERE id = ?", {_rs_resolve(text_of(oid))});
    return !status.is_null() && text_of(status) != "open";
}

bool RestoranStore::_rs_line_exists(const std::string& line_uid, bool voided_only) {
    const char* sql = voided_only ? "SELECT 1 FROM rs_order_items WHERE uid = ? AND void = 1"
                                  : "SELECT 1 FROM rs_order_items WHERE uid = ?";
    return !conn().scalar(sql, {line_uid}).is_null();
}

int64_t RestoranStore::_rs_next_number() {
    const std::string midnight = iso_date(now()) + "T00:00:00";
    const Record top =
        conn().scalar("SELECT MAX(number) FROM rs_orders WHERE opened_at >= ?", {midnight});
    return top.is_null() ? 1 : top.get<int64_t>() + 1;
}

}  // namespace varokan::restaurant
