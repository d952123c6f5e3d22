// The change signature of today's activity, the view signature of all the management
// dashboard shows, and the dashboard's cache of results stamped with the signature.
#include <string>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"

namespace varokan {

namespace {

// The tables whose newest row id tells the dashboard that something changed, in the order
// the view signature lists them. Fixed names: nothing from outside reaches these statements.
const char* const VIEW_TABLES[] = {"sales",    "customer_payments", "supplier_payments", "receipts",
                                   "safe_moves", "shifts",          "stock_docs",        "reservations",
                                   "expenses", "shift_cash_in",     "customers",         "suppliers"};

}  // namespace

// One statement over today's rows: since midnight, no upper bound.
Record DataStore::dashboard_signature() {
    const std::string midnight = day_start_iso(local_today());
    const Record r = conn().query_one(
        "SELECT COUNT(*) AS n, COALESCE(SUM(total), 0) AS total, COALESCE(MAX(created_at), '') AS last, "
        "(SELECT COUNT(*) FROM sales WHERE status = 'refunded' AND refunded_at >= ?) AS refunds, "
        "(SELECT COUNT(*) FROM expenses WHERE created_at >= ?) AS expenses, "
        "(SELECT COUNT(*) FROM supplier_payments WHERE created_at >= ?) AS paid, "
        "(SELECT COUNT(*) FROM receipts WHERE created_at >= ?) AS receipts "
        "FROM sales WHERE created_at >= ?",
        {midnight, midnight, midnight, midnight, midnight});
    return Record::array({r["n"], money(number_of(r["total"])), text_of(r["last"]), r["refunds"], r["expenses"],
                          r["paid"], r["receipts"], products_ver()});
}

// A table that cannot be read gives null in its place; a failed read of the shifts or the
// reservations leaves its element out.
Record DataStore::dashboard_view_sig() {
    Record sig = dashboard_signature();
    for (const char* table : VIEW_TABLES) {
        try {
            sig.push_back(conn().scalar(std::string("SELECT COALESCE(MAX(rowid), 0) FROM ") + table));
        } catch (const std::exception&) {
            sig.push_back(nullptr);
        }
    }
    try {
        const Record s = conn().query_one(
            "SELECT COALESCE(MAX(closed_at), '') AS closed, COALESCE(SUM(status = 'open'), 0) AS open FROM shifts");
        sig.push_back(Record::array({text_of(s["closed"]), s["open"]}));
    } catch (const std::exception&) {
    }
    try {
        sig.push_back(conn().scalar("SELECT COUNT(*) FROM reservations WHERE status = 'active'"));
    } catch (const std::exception&) {
    }
    return sig;
}

Record DataStore::_dash_cached(const Record& key, const std::function<Record()>& fn) {
    return dash_cache_.get(
        key, [this] { return Record::array({iso_text(local_today()), dashboard_signature()}); }, fn);
}

}  // namespace varokan
