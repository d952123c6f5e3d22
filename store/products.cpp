// The products table and the in-memory product list: reloading it (with the warehouse
// repair and the change history that network tills fetch), plain reads, adding, editing,
// archiving and restoring products, and product pictures.
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/product_fields.h"
#include "store/scale_barcodes.h"
#include "store/text_fold.h"

namespace fs = std::filesystem;

namespace varokan {
namespace {

using Fingerprints = std::unordered_map<std::string, uint64_t>;

// The warehouse part may exceed the stock by this much before a reload repairs it.
constexpr double WAREHOUSE_TOLERANCE = 0.0005;

// ---- fingerprints of product rows ----
//
// A row's fingerprint chains every value, in column order, through an invertible step:
// a changed number always changes it, a changed text unless its 64-bit hash collides.
// Values read straight from the database and the same values held in a record give the
// same fingerprint.

enum class ValueTag : uint64_t { null = 1, integer, real, text, blob };

struct RowHash {
    uint64_t h = 14695981039346656037ULL;
    void mix(uint64_t x) { h = (h ^ x) * 1099511628211ULL; }
    void add(ValueTag tag, uint64_t x) {
        mix(static_cast<uint64_t>(tag));
        mix(x);
    }
    void add_bytes(ValueTag tag, std::string_view bytes) {
        add(tag, std::hash<std::string_view>{}(bytes));
    }
};

void hash_record_value(RowHash& hash, const Record& v) {
    if (v.is_number_integer() || v.is_boolean()) {
        hash.add(ValueTag::integer, static_cast<uint64_t>(v.get<int64_t>()));
    } else if (v.is_number_float()) {
        hash.add(ValueTag::real, std::bit_cast<uint64_t>(v.get<double>()));
    } else if (v.is_string()) {
        hash.add_bytes(ValueTag::text, v.get_ref<const std::string&>());
    } else if (v.is_binary()) {
        const auto& b = v.get_binary();
        hash.add_bytes(ValueTag::blob,
                       std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    } else if (v.is_null()) {
        hash.add(ValueTag::null, 0);
    } else {
        hash.add_bytes(ValueTag::text, v.dump());
    }
}

uint64_t record_fingerprint(const Record& row) {
    RowHash hash;
    for (const auto& item : row.items()) hash_record_value(hash, item.value());
    return hash.h;
}

// ---- reading product rows ----

using ProductIndex = std::unordered_map<std::string, size_t>;
using Members = Record::object_t::Container;

// The list a reload replaces. Its records may be taken over only when nobody else holds
// the list: a reader that kept it must find it unchanged.
struct PreviousList {
    Records* records = nullptr;
    const ProductIndex* index = nullptr;
};

// What a read of product rows does besides building them.
struct ReadOptions {
    PreviousList previous;
    // Keep only active rows (archived = 0) ...
    bool active_only = false;
    // ... and note whether any row, archived ones included, breaks the warehouse rule.
    bool check_warehouse = false;
};

// Product rows of a query in the order the database gives them.
struct ProductRows {
    Records records;
    Texts ids;
    std::vector<uint64_t> fingerprints;
    // Every id stands where it stood in the previous list, and both lists are as long.
    bool same_order = false;
    // (position in `records`, position in the previous list) of each record taken over.
    std::vector<std::pair<size_t, size_t>> taken;
    // Some row has wh_stock < 0 or above max(stock, 0) (with the tolerance of the repair).
    bool needs_repair = false;
};

// Builds product records straight from the statement, column names fetched once, members
// appended in column order without look-ups. A row that equals its record in the previous
// list, value for value, takes that record over instead of building a new one, so a
// reload after a small change allocates and frees almost nothing.
class ProductRowReader {
  public:
    explicit ProductRowReader(const ReadOptions& options)
        : previous_(options.previous),
          active_only_(options.active_only),
          check_warehouse_(options.check_warehouse) {}

    void read(sqlite3_stmt* st, ProductRows& out) {
        if (names_.empty()) start(st);
        if (check_warehouse_ && !out.needs_repair) out.needs_repair = breaks_rule(st);
        if (active_only_ && !is_active(st)) return;
        const size_t row = out.records.size();
        std::string id = id_col_ < 0 ? std::string() : column_text(st, id_col_);
        Record* old = previous_record(id, row, out);
        RowHash hash;
        bool same = old != nullptr;
        const Members* old_members = same ? &members_of(*old) : nullptr;
        for (int i = 0; i < static_cast<int>(names_.size()); ++i) {
            const Record* old_value = same ? &(*old_members)[i].second : nullptr;
            same = hash_column(st, i, hash, old_value) && same;
        }
        if (same) {
            out.taken.emplace_back(row, static_cast<size_t>(old - previous_.records->data()));
            out.records.push_back(std::move(*old));
        } else {
            out.records.push_back(build(st));
        }
        out.ids.push_back(std::move(id));
        out.fingerprints.push_back(hash.h);
    }

  private:
    void start(sqlite3_stmt* st) {
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            names_.emplace_back(sqlite3_column_name(st, i));
            if (names_.back() == "id") id_col_ = i;
            if (names_.back() == "archived") archived_col_ = i;
            if (names_.back() == "stock") stock_col_ = i;
            if (names_.back() == "wh_stock") wh_stock_col_ = i;
        }
        if (previous_.records && !same_columns(*previous_.records)) previous_.records = nullptr;
    }

    // Records of the previous list have the columns of this statement, in this order.
    bool same_columns(const Records& records) const {
        if (records.empty() || !records.front().is_object()) return false;
        const Members& members = members_of(records.front());
        if (members.size() != names_.size()) return false;
        for (size_t i = 0; i < names_.size(); ++i)
            if (members[i].first != names_[i]) return false;
        return true;
    }

    static bool is_number(sqlite3_stmt* st, int col) {
        const int type = sqlite3_column_type(st, col);
        return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    }

    // The row test "archived = 0" of SQL.
    bool is_active(sqlite3_stmt* st) const {
        return archived_col_ >= 0 && is_number(st, archived_col_) &&
               sqlite3_column_double(st, archived_col_) == 0;
    }

    // The row test of the warehouse repair; a value that is not a number is left to the
    // repair statement to judge.
    bool breaks_rule(sqlite3_stmt* st) const {
        if (stock_col_ < 0 || wh_stock_col_ < 0) return false;
        if (!is_number(st, stock_col_) || !is_number(st, wh_stock_col_)) return true;
        const double stock = sqlite3_column_double(st, stock_col_);
        const double wh_stock = sqlite3_column_double(st, wh_stock_col_);
        return wh_stock > std::max(stock, 0.0) + WAREHOUSE_TOLERANCE || wh_stock < 0;
    }

    Record* previous_record(const std::string& id, size_t row, ProductRows& out) {
        if (!previous_.index) return nullptr;
        auto it = previous_.index->find(id);
        if (it == previous_.index->end()) {
            out.same_order = false;
            return nullptr;
        }
        if (it->second != row) out.same_order = false;
        if (!previous_.records || it->second >= previous_.records->size()) return nullptr;
        Record* old = &(*previous_.records)[it->second];
        return old->is_object() && old->size() == names_.size() ? old : nullptr;
    }

    static const Members& members_of(const Record& r) {
        return r.get_ref<const Record::object_t&>();
    }

    static std::string column_text(sqlite3_stmt* st, int col) {
        if (sqlite3_column_type(st, col) == SQLITE_TEXT)
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                               sqlite3_column_bytes(st, col));
        return text_of(Database::value_at(st, col));
    }

    static std::string_view column_bytes(sqlite3_stmt* st, int col, bool text) {
        const void* p = text ? static_cast<const void*>(sqlite3_column_text(st, col))
                             : sqlite3_column_blob(st, col);
        return {static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(st, col))};
    }

    // Adds column `col` to the fingerprint; tells whether it equals `old` (false without).
    static bool hash_column(sqlite3_stmt* st, int col, RowHash& hash, const Record* old) {
        switch (sqlite3_column_type(st, col)) {
            case SQLITE_INTEGER: {
                const int64_t v = sqlite3_column_int64(st, col);
                hash.add(ValueTag::integer, static_cast<uint64_t>(v));
                return old && old->is_number_integer() && old->get<int64_t>() == v;
            }
            case SQLITE_FLOAT: {
                const auto bits = std::bit_cast<uint64_t>(sqlite3_column_double(st, col));
                hash.add(ValueTag::real, bits);
                return old && old->is_number_float() &&
                       std::bit_cast<uint64_t>(old->get<double>()) == bits;
            }
            case SQLITE_TEXT: {
                const std::string_view v = column_bytes(st, col, true);
                hash.add_bytes(ValueTag::text, v);
                return old && old->is_string() && old->get_ref<const std::string&>() == v;
            }
            case SQLITE_BLOB: {
                const std::string_view v = column_bytes(st, col, false);
                hash.add_bytes(ValueTag::blob, v);
                if (!old || !old->is_binary()) return false;
                const auto& b = old->get_binary();
                return std::string_view(reinterpret_cast<const char*>(b.data()), b.size()) == v;
            }
            default:
                hash.add(ValueTag::null, 0);
                return old && old->is_null();
        }
    }

    Record build(sqlite3_stmt* st) const {
        Record row(Record::value_t::object);
        auto& members = static_cast<Members&>(row.get_ref<Record::object_t&>());
        members.reserve(names_.size());
        for (size_t i = 0; i < names_.size(); ++i)
            members.emplace_back(names_[i], Database::value_at(st, static_cast<int>(i)));
        return row;
    }

    PreviousList previous_;
    bool active_only_;
    bool check_warehouse_;
    std::vector<std::string> names_;
    int id_col_ = -1;
    int archived_col_ = -1;
    int stock_col_ = -1;
    int wh_stock_col_ = -1;
};

// Puts the records taken over back into the previous list, which then stays in force.
void give_back(ProductRows& rows, const PreviousList& previous) {
    for (const auto& [row, old] : rows.taken)
        (*previous.records)[old] = std::move(rows.records[row]);
    rows.taken.clear();
}

ProductRows read_product_rows(Database& db, const std::string& sql, const ReadOptions& options = {},
                              const Params& params = {}) {
    const PreviousList& previous = options.previous;
    ProductRows out;
    out.same_order = previous.index != nullptr;
    if (previous.records) {
        out.records.reserve(previous.records->size() + 16);
        out.ids.reserve(previous.records->size() + 16);
        out.fingerprints.reserve(previous.records->size() + 16);
    }
    ProductRowReader reader(options);
    try {
        db.each_row(sql, params, [&](sqlite3_stmt* st) { reader.read(st, out); });
    } catch (...) {
        give_back(out, previous);
        throw;
    }
    out.same_order = out.same_order && out.ids.size() == previous.index->size();
    return out;
}

// Keeps 0 <= wh_stock <= max(stock, 0): a negative warehouse part becomes 0, one above the
// stock is cut down to it. A failure here never stops the reload.
void repair_warehouse(Database& db) {
    try {
        db.transaction([&] {
            db.run(
                "UPDATE products SET wh_stock = MAX(0, MIN(wh_stock, MAX(stock, 0))) "
                "WHERE wh_stock > MAX(stock, 0) + 0.0005 OR wh_stock < 0");
        });
    } catch (...) {
    }
}

// The active products in table order. The same pass over the whole table tells whether
// the warehouse rule needs a repair, so no separate scan is made; after a repair (rare)
// the rows are read again.
ProductRows read_active_products(Database& db, const PreviousList& previous) {
    static const std::string sql = "SELECT * FROM products ORDER BY rowid";
    ProductRows rows = read_product_rows(db, sql, {previous, true, true});
    if (!rows.needs_repair) return rows;
    give_back(rows, previous);
    repair_warehouse(db);
    return read_product_rows(db, sql, {previous, true, false});
}

// ---- change history ----

// Records what changed since the fingerprints kept from the previous reload, updating
// them in place. `current` holds every id of the rows just read. The history is the
// store's map of version to (changed ids, removed ids). A failure drops the whole history
// and the fingerprints, so that tills fall back to the full list.
template <class History>
void note_changes(std::optional<Fingerprints>& kept, History& history, int64_t ver,
                  const Texts& ids, const std::vector<uint64_t>& fingerprints,
                  const ProductIndex& current) noexcept {
    try {
        if (!kept) {
            Fingerprints fresh;
            fresh.reserve(ids.size());
            for (size_t i = 0; i < ids.size(); ++i) fresh.insert_or_assign(ids[i], fingerprints[i]);
            history.clear();
            kept = std::move(fresh);
            return;
        }
        Texts changed, removed;
        for (size_t i = 0; i < ids.size(); ++i) {
            auto [it, added] = kept->try_emplace(ids[i], fingerprints[i]);
            if (!added && it->second == fingerprints[i]) continue;
            it->second = fingerprints[i];
            changed.push_back(ids[i]);
        }
        if (kept->size() != current.size()) {
            for (auto it = kept->begin(); it != kept->end();) {
                if (current.contains(it->first)) {
                    ++it;
                } else {
                    removed.push_back(it->first);
                    it = kept->erase(it);
                }
            }
        }
        history[ver] = {std::move(changed), std::move(removed)};
        history.erase(history.begin(), history.upper_bound(ver - DataStore::PDELTA_KEEP));
    } catch (...) {
        history.clear();
        kept.reset();
    }
}

ProductIndex index_of(const Texts& ids) {
    ProductIndex index;
    index.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) index.try_emplace(ids[i], i);
    return index;
}

// Every version after `since` up to `ver` has its entry.
template <class History>
bool history_covers(const History& history, int64_t since, int64_t ver) {
    auto first = history.upper_bound(since);
    auto last = history.upper_bound(ver);
    return std::distance(first, last) == ver - since;
}

// A version number as a till sends it; anything unreadable gives `fallback`.
int64_t whole_number_or(const Record& v, int64_t fallback) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        return std::isfinite(d) && std::fabs(d) < 9e18 ? static_cast<int64_t>(d) : fallback;
    }
    if (!v.is_string()) return fallback;
    const std::string text = trim(v.get_ref<const std::string&>());
    if (text.empty()) return fallback;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return fallback;
    return n;
}

// ---- small helpers of the catalogue operations ----

double round3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return std::strtod(buf, nullptr);
}

// A product id that is safe as a file name: 1 to 64 ASCII letters, digits, "_" or "-".
bool image_file_id(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Writes the file whole or not at all: a half-written picture never replaces a good one.
void write_file_atomically(const fs::path& path, const std::string& data) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw std::runtime_error("Şəkil faylı yazılmadı: " + path.string());
        }
    }
    fs::rename(tmp, path);
}

const std::string& insert_product_sql() {
    static const std::string sql = [] {
        std::string columns = "id", marks = "?";
        for (const std::string& field : PRODUCT_FIELDS) {
            columns += ", " + field;
            marks += ", ?";
        }
        return "INSERT INTO products(" + columns + ") VALUES (" + marks + ")";
    }();
    return sql;
}

// Fields an edit may write: stock changes only through documents, and the type and unit
// have operations of their own.
bool editable_field(const std::string& key) {
    static const std::unordered_set<std::string> fields = [] {
        std::unordered_set<std::string> s(PRODUCT_FIELDS.begin(), PRODUCT_FIELDS.end());
        for (const char* fixed : {"stock", "type", "unit"}) s.erase(fixed);
        return s;
    }();
    return fields.contains(key);
}

// The barcode and the PLU key that a restore compares; blank ones never clash.
std::string restore_barcode_key(const Record& barcode) {
    std::string text = text_of(barcode);
    return trim(text).empty() ? std::string() : text;
}

std::string restore_plu_key(const Record& plu) {
    return trim(text_of(plu)).empty() ? std::string() : plu_key(plu);
}

}  // namespace

// ---- the list ----

void DataStore::_reload_products() {
    if (_bulk) return;
    PreviousList previous;
    previous.index = product_index_.get();
    // Records of the old list may be taken over only when no reader holds that list.
    if (products_ && products_.use_count() == 1)
        previous.records = const_cast<Records*>(products_.get());
    ProductRows rows = read_active_products(conn(), previous);
    std::shared_ptr<const ProductIndex> index =
        rows.same_order ? product_index_ : std::make_shared<const ProductIndex>(index_of(rows.ids));

    // Made as a modifiable object so that the next reload may take records over from it.
    products_ = std::make_shared<Records>(std::move(rows.records));
    product_index_ = std::move(index);
    ++products_ver_;
    // The history follows what the database holds, not the records of the list.
    note_changes(fingerprints_, delta_history_, products_ver_, rows.ids, rows.fingerprints,
                 *product_index_);
}

// A refresh of a few rows pays off only while nobody else holds the list and the change
// history is known; otherwise, or for many rows, the whole list is read again.
constexpr size_t REFRESH_LIMIT = 200;

void DataStore::_reload_products_of(const Texts& ids) {
    if (_bulk) return;
    const Texts wanted = chosen_ids(Record(ids));
    if (wanted.empty()) return;
    if (!fingerprints_ || !products_ || !product_index_ || products_.use_count() != 1 ||
        wanted.size() > REFRESH_LIMIT) {
        _reload_products();
        return;
    }
    std::string sql = "SELECT * FROM products WHERE id IN (?";
    for (size_t i = 1; i < wanted.size(); ++i) sql += ", ?";
    sql += ")";
    const Params params(wanted.begin(), wanted.end());
    ProductRows rows = read_product_rows(conn(), sql, {PreviousList{}, false, true}, params);

    // Anything but "the same active products, changed in place" needs the full reload:
    // a row gone, archived or restored, or a warehouse part to repair.
    bool in_place = !rows.needs_repair && rows.records.size() == wanted.size();
    std::vector<size_t> positions;
    for (size_t i = 0; in_place && i < rows.records.size(); ++i) {
        auto at = product_index_->find(rows.ids[i]);
        in_place =
            at != product_index_->end() && number_of(member(rows.records[i], "archived"), 1) == 0;
        if (in_place) positions.push_back(at->second);
    }
    if (!in_place) {
        _reload_products();
        return;
    }
    auto& list = const_cast<Records&>(*products_);
    Texts changed;
    for (size_t i = 0; i < rows.records.size(); ++i) {
        uint64_t& kept = (*fingerprints_)[rows.ids[i]];
        if (kept == rows.fingerprints[i]) continue;
        kept = rows.fingerprints[i];
        list[positions[i]] = std::move(rows.records[i]);
        changed.push_back(rows.ids[i]);
    }
    ++products_ver_;
    delta_history_[products_ver_] = {std::move(changed), {}};
    delta_history_.erase(delta_history_.begin(),
                         delta_history_.upper_bound(products_ver_ - PDELTA_KEEP));
}

void DataStore::_note_product_delta(const Records& rows) {
    Texts ids;
    std::vector<uint64_t> fingerprints;
    ProductIndex current;
    try {
        ids.reserve(rows.size());
        fingerprints.reserve(rows.size());
        for (const Record& row : rows) {
            ids.push_back(text_of(member(row, "id")));
            fingerprints.push_back(record_fingerprint(row));
        }
        current = index_of(ids);
    } catch (...) {
        delta_history_.clear();
        fingerprints_.reset();
        return;
    }
    note_changes(fingerprints_, delta_history_, products_ver_, ids, fingerprints, current);
}

Record DataStore::product_delta(const Record& since_value) {
    const int64_t ver = products_ver_;
    const int64_t since = whole_number_or(since_value, -1);
    const Records& list = *products_;
    Record out = {{"ver", ver}};
    if (since == ver) {
        out["delta"] = Record::array();
        out["removed"] = Record::array();
        return out;
    }
    auto full = [&] {
        out["full"] = Record(list);
        return out;
    };
    if (since < 0 || since > ver || !history_covers(delta_history_, since, ver)) return full();

    std::unordered_set<std::string> changed;
    std::set<std::string> gone;
    for (auto it = delta_history_.upper_bound(since); it != delta_history_.end(); ++it) {
        changed.insert(it->second.changed.begin(), it->second.changed.end());
        gone.insert(it->second.removed.begin(), it->second.removed.end());
    }
    if (changed.size() > list.size() / 2) return full();

    // A changed id that is no longer active was archived or deleted after its change:
    // the till must drop it, so it goes with the removed ids.
    std::vector<size_t> positions;
    for (const std::string& id : changed) {
        if (const Record* p = product_by_id(id)) {
            positions.push_back(static_cast<size_t>(p - list.data()));
        } else {
            gone.insert(id);
        }
    }
    std::erase_if(gone, [&](const std::string& id) { return product_by_id(id) != nullptr; });
    std::sort(positions.begin(), positions.end());
    Record delta = Record::array();
    for (size_t pos : positions) delta.push_back(list[pos]);
    out["delta"] = std::move(delta);
    out["removed"] = Record(gone);
    return out;
}

const Record* DataStore::product_by_id(const std::string& pid) const {
    if (!product_index_ || !products_) return nullptr;
    auto it = product_index_->find(pid);
    if (it == product_index_->end() || it->second >= products_->size()) return nullptr;
    return &(*products_)[it->second];
}

// ---- plain reads ----

std::unordered_map<std::string, Record> DataStore::_all_products_by_id() {
    ProductRows rows = read_product_rows(conn(), "SELECT * FROM products");
    std::unordered_map<std::string, Record> out;
    out.reserve(rows.ids.size());
    for (size_t i = 0; i < rows.ids.size(); ++i)
        out.insert_or_assign(std::move(rows.ids[i]), std::move(rows.records[i]));
    return out;
}

Records DataStore::archived_products() {
    return read_product_rows(conn(), "SELECT * FROM products WHERE archived = 1 ORDER BY name")
        .records;
}

Record DataStore::quick_product_info(const std::string& pid) {
    const std::string month_start = format_local(now(), "%Y-%m-01T00:00:00");
    const Record sold = conn().scalar(
        "SELECT COALESCE(SUM(i.quantity), 0) FROM sale_items i JOIN sales s ON s.id = i.sale_id "
        "WHERE i.product_id = ? AND s.status = 'completed' AND s.created_at >= ?",
        {pid, month_start});
    const Record line = conn().query_one(
        "SELECT r.created_at, r.supplier, r.invoice_no, i.quantity, i.cost FROM receipt_items i "
        "JOIN receipts r ON r.id = i.receipt_id WHERE i.product_id = ? AND r.status = "
        "'completed' ORDER BY r.created_at DESC LIMIT 1",
        {pid});
    Record last_receipt;
    if (!line.is_null()) {
        last_receipt = {{"date", line["created_at"]},
                        {"supplier", text_of(line["supplier"])},
                        {"invoice_no", text_of(line["invoice_no"])},
                        {"quantity", line["quantity"]},
                        {"cost", line["cost"]}};
    }
    return {{"sold_month", round3(number_of(sold))}, {"last_receipt", last_receipt}};
}

std::string DataStore::_img_dir() {
    const fs::path dir = fs::path(base_dir_) / "images";
    fs::create_directories(dir);
    return dir.string();
}

// ---- writes ----

std::string DataStore::add_product(const Record& p) {
    check_product_fields(p);
    Record row = p.is_object() ? p : Record::object();
    const std::string id = uid();
    row["id"] = id;
    row["type"] = product_type_;
    row["stock"] = 0;
    conn().transaction([&] { _insert_product(row); });
    _reload_products();
    return id;
}

void DataStore::_insert_product(const Record& p) {
    const Record& id = member(p, "id");
    if (id.is_null() || text_of(id).empty())
        throw std::invalid_argument("a product row needs an id");
    Params values;
    values.reserve(PRODUCT_FIELDS.size() + 1);
    values.push_back(text_of(id));
    for (const std::string& field : PRODUCT_FIELDS) {
        const Record& v = member(p, field);
        values.push_back(v.is_null() ? member(PRODUCT_DEFAULTS, field) : v);
    }
    conn().run(insert_product_sql(), values);
}

void DataStore::update_product(const std::string& pid, const Record& patch) {
    if (!patch.is_object()) return;
    check_product_fields(patch);
    std::string assignments;
    Params values;
    for (const auto& item : patch.items()) {
        if (!editable_field(item.key())) continue;
        if (!values.empty()) assignments += ", ";
        assignments += item.key() + " = ?";  // a known column name, never caller text
        values.push_back(item.value());
    }
    if (values.empty()) return;
    values.push_back(pid);
    conn().transaction(
        [&] { conn().run("UPDATE products SET " + assignments + " WHERE id = ?", values); });
    _reload_products();
}

int64_t DataStore::archive_products(const Record& pids) {
    const Texts ids = active_product_ids(pids);
    if (ids.empty()) return 0;
    conn().transaction([&] {
        for (const std::string& id : ids)
            conn().run("UPDATE products SET archived = 1, quick = 0 WHERE id = ?", {id});
    });
    _reload_products();
    const auto count = static_cast<int64_t>(ids.size());
    audit("Mal arxivə köçürüldü", std::to_string(count) + " mal");
    return count;
}

CountAndTexts DataStore::restore_products(const Record& pids) {
    // Barcodes and PLU keys taken by active products and by those restored so far in
    // this call: a restore must not put a second product under one code.
    std::unordered_set<std::string> barcodes, plus;
    for (const Record& p : *products_) {
        barcodes.insert(restore_barcode_key(member(p, "barcode")));
        plus.insert(restore_plu_key(member(p, "plu")));
    }
    barcodes.erase("");
    plus.erase("");

    Texts restorable, refusals;
    for (const std::string& id : chosen_ids(pids)) {
        const Record p = conn().query_one(
            "SELECT name, barcode, plu FROM products WHERE id = ? AND archived = 1", {id});
        if (p.is_null()) continue;
        const std::string name = text_of(p["name"]);
        const std::string barcode = restore_barcode_key(p["barcode"]);
        const std::string plu = restore_plu_key(p["plu"]);
        if (!barcode.empty() && barcodes.contains(barcode)) {
            refusals.push_back(name + ": barkod " + barcode + " başqa malda var");
        } else if (!plu.empty() && plus.contains(plu)) {
            refusals.push_back(name + ": PLU " + text_of(p["plu"]) + " başqa malda var");
        } else {
            restorable.push_back(id);
            if (!barcode.empty()) barcodes.insert(barcode);
            if (!plu.empty()) plus.insert(plu);
        }
    }
    if (restorable.empty()) return {0, refusals};
    conn().transaction([&] {
        for (const std::string& id : restorable)
            conn().run("UPDATE products SET archived = 0 WHERE id = ?", {id});
    });
    _reload_products();
    const auto count = static_cast<int64_t>(restorable.size());
    audit("Mal arxivdən qaytarıldı", std::to_string(count) + " mal");
    return {count, refusals};
}

// ---- pictures ----

std::optional<Bytes> DataStore::product_image_get(const Record& pid) {
    const std::string id = text_of(pid);
    if (!image_file_id(id)) return std::nullopt;
    try {
        std::ifstream in(fs::path(_img_dir()) / (id + ".jpg"), std::ios::binary);
        if (!in) return std::nullopt;
        Bytes out{std::string(std::istreambuf_iterator<char>(in), {})};
        if (in.bad()) return std::nullopt;
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void DataStore::product_image_set(const std::string& pid, const Bytes& data) {
    // The id names a file: one that could reach outside the pictures folder is refused.
    if (!image_file_id(pid)) throw ValidationError("Məhsulun kodu yanlışdır: " + pid);
    refuse_if_damaged();  // the picture would stand without the row that counts it
    const fs::path path = fs::path(_img_dir()) / (pid + ".jpg");
    if (!data.empty()) {
        write_file_atomically(path, data.data);
        conn().transaction(
            [&] { conn().run("UPDATE products SET img = img + 1 WHERE id = ?", {pid}); });
    } else {
        fs::remove(path);
        conn().transaction([&] { conn().run("UPDATE products SET img = 0 WHERE id = ?", {pid}); });
    }
    _reload_products();
}

}  // namespace varokan
