// Whether products took part in documents, and deleting products.
//
// A document is any line of goods receipts, sales or stock documents; a line counts
// whatever the state of its document (a cancelled receipt or a refunded sale still uses
// the product).
#include <chrono>
#include <set>
#include <unordered_set>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/pricing.h"
#include "store/sale_discount_check.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// The document line tables; their names are the only text ever joined into these queries.
constexpr const char* RECEIPT_LINES = "receipt_items";
constexpr const char* SALE_LINES = "sale_items";
constexpr const char* STOCK_DOC_LINES = "stock_doc_items";

constexpr double USED_CACHE_SECONDS = 60.0;

double seconds_now() { return std::chrono::duration<double>(now().time_since_epoch()).count(); }

bool has_line(Database& db, const char* table, const std::string& pid) {
    return !db.scalar(std::string("SELECT 1 FROM ") + table + " WHERE product_id = ? LIMIT 1",
                      {pid})
                .is_null();
}

}  // namespace

Texts DataStore::used_product_ids() {
    const double t = seconds_now();
    if (_used_cache && t - _used_cache->first < USED_CACHE_SECONDS) return _used_cache->second;
    std::set<std::string> ids;
    for (const char* table : {RECEIPT_LINES, SALE_LINES, STOCK_DOC_LINES}) {
        try {
            conn().each_row(std::string("SELECT DISTINCT product_id FROM ") + table, {},
                            [&](sqlite3_stmt* st) {
                                std::string id = text_of(Database::value_at(st, 0));
                                if (!id.empty()) ids.insert(std::move(id));
                            });
        } catch (const std::exception&) {
            // What was read from this table stays; the next table is asked.
        }
    }
    Texts sorted(ids.begin(), ids.end());
    _used_cache.emplace(t, sorted);
    return sorted;
}

Records DataStore::recent_received_ids(double days) {
    const auto span = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(days * 24 * 3600));
    return conn().column(
        "SELECT DISTINCT ri.product_id FROM receipt_items ri JOIN receipts r ON r.id = "
        "ri.receipt_id WHERE r.created_at >= ? AND r.status = 'completed'",
        {iso_micro(now() - span)});
}

// Its audit row ("Məhsul silindi") is written by the store's audit wrapper.
void DataStore::delete_product(const std::string& pid) {
    conn().transaction([&] { conn().run("DELETE FROM products WHERE id = ?", {pid}); });
    reload_products();
}

bool DataStore::product_has_moves(const Record& pid) {
    if (pid.is_null()) return false;
    const std::string id = text_of(pid);
    for (const char* table : {RECEIPT_LINES, SALE_LINES, STOCK_DOC_LINES}) {
        try {
            if (has_line(conn(), table, id)) return true;
        } catch (const std::exception&) {
            // A table that cannot be read counts as holding no line.
        }
    }
    return false;
}

bool DataStore::_product_has_history(const std::string& pid) {
    for (const char* table : {SALE_LINES, RECEIPT_LINES, STOCK_DOC_LINES})
        if (has_line(conn(), table, pid)) return true;
    return false;
}

TwoTextLists DataStore::delete_unused_products(const Record& pids) {
    // Deleting goods is for administrators: the store asks it of whoever acts on it, so
    // that no other user deletes through another screen or over the LAN.
    if (!trim(actor_username()).empty() && !actor_is_admin(*this))
        throw PermissionError(DELETE_UNUSED_REFUSED);
    TwoTextLists out;
    auto& [deleted, kept] = out;
    if (!pids.is_array() || pids.empty()) return out;
    std::unordered_set<std::string> seen;
    for (const Record& v : pids) {
        const std::string id = text_of(v);
        if (!seen.insert(id).second) continue;
        const Record* p = product_by_id(id);
        if (!p) continue;
        const std::string name = text_of(member(*p, "name"));
        if (product_has_moves(id)) {
            kept.push_back(name);
            continue;
        }
        // The journal keeps what was deleted: the name, the barcode and the stock it had.
        const std::string barcode = text_of(member(*p, "barcode"));
        const std::string details =
            name + (barcode.empty() ? "" : " • " + barcode) + " • stok " + num_txt(member(*p, "stock"));
        conn().transaction([&] { conn().run("DELETE FROM products WHERE id = ?", {id}); });
        audit("Mal silindi", details);
        deleted.push_back(name);
    }
    if (!deleted.empty()) {
        _used_cache.reset();
        reload_products();
    }
    return out;
}

}  // namespace varokan
