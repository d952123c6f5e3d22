// The product list held in memory: reading product rows straight from their statement
// (taking unchanged records over from the previous list), the warehouse repair, the
// fingerprints and change history that LAN tills fetch, and the refresh of a few rows.
#include "store/product_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <string_view>
#include <unordered_set>

#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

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

// The folds of `records` (whose ids are `ids`): a product that still has the name and codes
// its fold in `old` (at its place in `old_index`) was made from keeps that fold, taken over
// when nobody else holds `old`; the others are folded anew.
std::shared_ptr<ProductFolds> follow_folds(const Records& records, const Texts& ids,
                                           const ProductIndex* old_index,
                                           const std::shared_ptr<ProductFolds>& old) {
    auto out = std::make_shared<ProductFolds>();
    out->list = &records;
    out->folds.reserve(records.size());
    const bool take_over = old && old.use_count() == 1;
    for (size_t i = 0; i < records.size(); ++i) {
        ProductFold* kept = nullptr;
        if (old && old_index) {
            const auto it = old_index->find(ids[i]);
            if (it != old_index->end() && it->second < old->folds.size() &&
                old->folds[it->second].made_from(records[i]))
                kept = &old->folds[it->second];
        }
        if (!kept)
            out->folds.push_back(fold_product(records[i]));
        else if (take_over)
            out->folds.push_back(std::move(*kept));
        else
            out->folds.push_back(*kept);
    }
    out->index_quick();
    return out;
}

}  // namespace

ProductCache::ProductCache()
    : list_(std::make_shared<const Records>()), folds_(std::make_shared<ProductFolds>()) {
    folds_->list = list_.get();
}

void ProductCache::reload(Database& db) {
    if (bulk) return;
    PreviousList previous;
    previous.index = index_.get();
    // Records of the old list may be taken over only when no reader holds that list.
    if (list_ && list_.use_count() == 1) previous.records = const_cast<Records*>(list_.get());
    ProductRows rows = read_active_products(db, previous);
    std::shared_ptr<const Index> index =
        rows.same_order ? index_ : std::make_shared<const Index>(index_of(rows.ids));

    // Made as a modifiable object so that the next reload may take records over from it.
    auto list = std::make_shared<Records>(std::move(rows.records));
    folds_ = follow_folds(*list, rows.ids, index_.get(), folds_);
    list_ = std::move(list);
    index_ = std::move(index);
    ++version_;
    // The history follows what the database holds, not the records of the list.
    note_changes(rows.ids, rows.fingerprints, *index_);
}

// A refresh of a few rows pays off only while nobody else holds the list and the change
// history is known; otherwise, or for many rows, the whole list is read again.
constexpr size_t REFRESH_LIMIT = 200;

void ProductCache::reload_of(Database& db, const Texts& ids) {
    if (bulk) return;
    const Texts wanted = chosen_ids(Record(ids));
    if (wanted.empty()) return;
    if (!fingerprints_ || !list_ || !index_ || list_.use_count() != 1 ||
        wanted.size() > REFRESH_LIMIT) {
        reload(db);
        return;
    }
    std::string sql = "SELECT * FROM products WHERE id IN (?";
    for (size_t i = 1; i < wanted.size(); ++i) sql += ", ?";
    sql += ")";
    const Params params(wanted.begin(), wanted.end());
    ProductRows rows = read_product_rows(db, sql, {PreviousList{}, false, true}, params);

    // Anything but "the same active products, changed in place" needs the full reload:
    // a row gone, archived or restored, or a warehouse part to repair.
    bool in_place = !rows.needs_repair && rows.records.size() == wanted.size();
    std::vector<size_t> positions;
    for (size_t i = 0; in_place && i < rows.records.size(); ++i) {
        auto at = index_->find(rows.ids[i]);
        in_place = at != index_->end() && number_of(member(rows.records[i], "archived"), 1) == 0;
        if (in_place) positions.push_back(at->second);
    }
    if (!in_place) {
        reload(db);
        return;
    }
    auto& list = const_cast<Records&>(*list_);
    Texts changed;
    std::vector<size_t> changed_at;
    for (size_t i = 0; i < rows.records.size(); ++i) {
        uint64_t& kept = (*fingerprints_)[rows.ids[i]];
        if (kept == rows.fingerprints[i]) continue;
        kept = rows.fingerprints[i];
        list[positions[i]] = std::move(rows.records[i]);
        changed.push_back(rows.ids[i]);
        changed_at.push_back(positions[i]);
    }
    refold_at(changed_at);
    ++version_;
    history_[version_] = {std::move(changed), {}};
    history_.erase(history_.begin(), history_.upper_bound(version_ - PDELTA_KEEP));
}

void ProductCache::refold_at(const std::vector<size_t>& positions) {
    const Records& list = *list_;
    if (!folds_ || folds_->list != &list || folds_->folds.size() != list.size()) {
        folds_ = follow_folds(list, {}, nullptr, nullptr);
        return;
    }
    std::vector<size_t> stale;
    for (size_t pos : positions)
        if (!folds_->folds[pos].made_from(list[pos])) stale.push_back(pos);
    if (stale.empty()) return;
    // A reader holding the folds keeps the ones it was given.
    if (folds_.use_count() > 1) folds_ = std::make_shared<ProductFolds>(*folds_);
    bool quick_changed = false;
    for (size_t pos : stale) {
        ProductFold fold = fold_product(list[pos]);
        quick_changed = quick_changed || fold.quick != folds_->folds[pos].quick;
        folds_->folds[pos] = std::move(fold);
    }
    if (quick_changed) folds_->index_quick();
}

const Record* ProductCache::by_id(const std::string& pid) const {
    if (!index_ || !list_) return nullptr;
    auto it = index_->find(pid);
    if (it == index_->end() || it->second >= list_->size()) return nullptr;
    return &(*list_)[it->second];
}

// Records what changed since the fingerprints kept from the previous reload, updating
// them in place. `current` holds every id of the rows just read. A failure drops the whole
// history and the fingerprints, so that tills fall back to the full list.
void ProductCache::note_changes(const Texts& ids, const std::vector<uint64_t>& fingerprints,
                                const Index& current) noexcept {
    try {
        if (!fingerprints_) {
            Fingerprints fresh;
            fresh.reserve(ids.size());
            for (size_t i = 0; i < ids.size(); ++i) fresh.insert_or_assign(ids[i], fingerprints[i]);
            history_.clear();
            fingerprints_ = std::move(fresh);
            return;
        }
        Texts changed, removed;
        for (size_t i = 0; i < ids.size(); ++i) {
            auto [it, added] = fingerprints_->try_emplace(ids[i], fingerprints[i]);
            if (!added && it->second == fingerprints[i]) continue;
            it->second = fingerprints[i];
            changed.push_back(ids[i]);
        }
        if (fingerprints_->size() != current.size()) {
            for (auto it = fingerprints_->begin(); it != fingerprints_->end();) {
                if (current.contains(it->first)) {
                    ++it;
                } else {
                    removed.push_back(it->first);
                    it = fingerprints_->erase(it);
                }
            }
        }
        history_[version_] = {std::move(changed), std::move(removed)};
        history_.erase(history_.begin(), history_.upper_bound(version_ - PDELTA_KEEP));
    } catch (...) {
        drop_history();
    }
}

void ProductCache::drop_history() noexcept {
    history_.clear();
    fingerprints_.reset();
}

void ProductCache::note_delta(const Records& rows) {
    Texts ids;
    std::vector<uint64_t> fingerprints;
    Index current;
    try {
        ids.reserve(rows.size());
        fingerprints.reserve(rows.size());
        for (const Record& row : rows) {
            ids.push_back(text_of(member(row, "id")));
            fingerprints.push_back(record_fingerprint(row));
        }
        current = index_of(ids);
    } catch (...) {
        drop_history();
        return;
    }
    note_changes(ids, fingerprints, current);
}

Record ProductCache::delta(const Record& since_value) const {
    const int64_t ver = version_;
    const int64_t since = whole_number_or(since_value, -1);
    const Records& list = *list_;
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
    if (since < 0 || since > ver || !history_covers(history_, since, ver)) return full();

    std::unordered_set<std::string> changed;
    std::set<std::string> gone;
    for (auto it = history_.upper_bound(since); it != history_.end(); ++it) {
        changed.insert(it->second.changed.begin(), it->second.changed.end());
        gone.insert(it->second.removed.begin(), it->second.removed.end());
    }
    if (changed.size() > list.size() / 2) return full();

    // A changed id that is no longer active was archived or deleted after its change:
    // the till must drop it, so it goes with the removed ids.
    std::vector<size_t> positions;
    for (const std::string& id : changed) {
        if (const Record* p = by_id(id)) {
            positions.push_back(static_cast<size_t>(p - list.data()));
        } else {
            gone.insert(id);
        }
    }
    std::erase_if(gone, [&](const std::string& id) { return by_id(id) != nullptr; });
    std::sort(positions.begin(), positions.end());
    Record delta = Record::array();
    for (size_t pos : positions) delta.push_back(list[pos]);
    out["delta"] = std::move(delta);
    out["removed"] = Record(gone);
    return out;
}

Records read_product_records(Database& db, const std::string& sql) {
    return read_product_rows(db, sql).records;
}

}  // namespace varokan
