/*
 * Runs SQL for one SQLite connection that belongs to the thread that opened it. The row-returning
 * calls and run all go through each_row, which takes a compiled statement from a cache keyed by
 * SQL text, binds the parameters, steps to the end and resets the statement for its next use.
 * Scripts go through exec instead, which bypasses the cache. Failures leave as DbError through
 * raise, and transaction counts its nesting in depth_ to choose between a real transaction and a
 * savepoint. The SQL functions and the collation belong to a connection, so register_pylower must
 * run on it before a statement names them.
 */
#include "store/database.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "store/errors.h"
#include "store/reading_order.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// Finalises a statement that is not kept in the cache when the call ends.
struct StatementReset {
    sqlite3_stmt* st;
    ~StatementReset() {
        // The reset ends the run, so an abandoned cursor holds no read lock, while the compiled
        // statement stays usable. It does not touch bindings; clearing them releases the copied
        // texts and blobs.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

void pylower_sql(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 1) return;
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) != SQLITE_TEXT) {
        // Null stays null and numbers and blobs keep their type.
        sqlite3_result_value(ctx, v);
        return;
    }
    const char* txt = reinterpret_cast<const char*>(sqlite3_value_text(v));
    std::string lowered = pylower(std::string(txt, sqlite3_value_bytes(v)));
    // SQLITE_TRANSIENT makes the library copy the text, which is needed because lowered is gone
    // when this function returns.
    sqlite3_result_text(ctx, lowered.data(), static_cast<int>(lowered.size()), SQLITE_TRANSIENT);
}

// The answers of folded_like for one pattern, by text: a search compares many rows whose
// texts repeat (the names of sold goods), and each text is lowered and matched once.
class FoldedLikeAnswers {
  public:
    static constexpr size_t kMaxTexts = 1 << 16;  // forgotten all at once beyond this

    bool answer(std::string_view pattern, std::string_view text) {
        // The stored answers hold for one pattern only, so a new pattern drops them all before the
        // lookup.
        if (pattern != pattern_) {
            pattern_.assign(pattern);
            answers_.clear();
        }
        // The transparent hash and equality let a string_view be looked up directly, so a repeated
        // text costs no string allocation.
        if (const auto it = answers_.find(text); it != answers_.end()) return it->second;
        const std::string lowered = pylower(std::string(text));
        // sqlite3_strlike returns 0 for a match and by itself ignores case only for ASCII letters,
        // hence the lowering first. The last argument 0 means that the pattern has no escape
        // character.
        const bool found = sqlite3_strlike(pattern_.c_str(), lowered.c_str(), 0) == 0;
        // Checked before the insert, so the map never holds more than 65536 texts: the next new
        // text empties it and becomes its only entry.
        if (answers_.size() >= kMaxTexts) answers_.clear();
        answers_.emplace(std::string(text), found);
        return found;
    }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::string pattern_;
    std::unordered_map<std::string, bool, Hash, std::equal_to<>> answers_;
};

// folded_like(text, pattern): whether pylower(text) LIKE pattern, for a pattern in lower
// case; null when either is null, as for LIKE.
void folded_like_sql(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // An answer depends on nothing but the pattern and the text, so connections of the same thread
    // can share the map, and no lock is needed between threads.
    thread_local FoldedLikeAnswers answers;
    const auto text_of_value = [](sqlite3_value* v) {
        // The library converts a value that is not text, so the number 12 is matched as the text
        // "12".
        return std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                static_cast<size_t>(sqlite3_value_bytes(v)));
    };
    sqlite3_result_int(ctx, answers.answer(text_of_value(argv[1]), text_of_value(argv[0])) ? 1 : 0);
}

// The reading order as an SQL collation (arguments are UTF-8 texts with their lengths).
int reading_collation(void*, int na, const void* a, int nb, const void* b) {
    // An index built with this collation is stored in this order, so a change to reading_compare
    // requires a REINDEX of such indexes.
    return reading_compare(std::string(static_cast<const char*>(a), static_cast<size_t>(na)),
                           std::string(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

}  // namespace

Database::Database(const std::string& path) : path_(path), owner_(std::this_thread::get_id()) {
    open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Database::Database(const std::string& path, const ReadOnly& mode)
    : path_(path), read_only_(true), refusal_(mode.refusal), owner_(std::this_thread::get_id()) {
    open(SQLITE_OPEN_READONLY);
}

void Database::open(int flags) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed. The message is therefore copied first, and the closing happens here because the
        // destructor does not run when a constructor throws.
        std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw db_library_error(rc, "unable to open database file: " + msg);
    }
    // One thread owns the connection (checked on every call), so the library's own
    // per-call locking is not needed.
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // With extended codes off, calls return primary codes, which exec_waiting relies on when it
    // compares with SQLITE_BUSY.
    sqlite3_extended_result_codes(db_, 0);
}

Database::~Database() { close(); }

void Database::close() {
    // Statements are finalised before their connection is closed. A second call finds an empty
    // cache and a null db_ and does nothing, so the destructor may follow an explicit close.
    for (auto& [sql, st] : cache_) sqlite3_finalize(st);
    cache_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    depth_ = 0;
}

void Database::check_thread() const {
    if (!db_) throw db_library_error(SQLITE_MISUSE, "Cannot operate on a closed database.");
    if (std::this_thread::get_id() != owner_)
        throw db_library_error(
            SQLITE_MISUSE,
            "SQLite objects created in a thread can only be used in that same thread.");
}

void Database::fail(int rc, const std::string& context) const {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    (void)context;
    raise(rc, msg);
}

void Database::raise(int rc, const std::string& sqlite_text) const {
    // The low byte is the primary code: an extended code such as 264 gives 264 & 0xff = 8, which
    // is SQLITE_READONLY. With an empty refusal the general message is used.
    if (read_only_ && !refusal_.empty() && (rc & 0xff) == SQLITE_READONLY)
        throw DbError(rc, refusal_, sqlite_text);
    throw db_library_error(rc, sqlite_text);
}

sqlite3_stmt* Database::prepare(const std::string& sql) {
    check_thread();
    auto it = cache_.find(sql);
    if (it != cache_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    // Only the first statement of the text is compiled; scripts of several belong in exec.
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) fail(rc, sql);
    // The size is tested before the insert, so the cache grows to 401 statements, and the next new
    // text empties it first.
    if (cache_.size() > 400) {
        for (auto& [k, s] : cache_) sqlite3_finalize(s);
        cache_.clear();
    }
    cache_.emplace(sql, st);
    return st;
}

void Database::bind(sqlite3_stmt* st, const Params& params) {
    int expected = sqlite3_bind_parameter_count(st);
    if (expected != static_cast<int>(params.size()))
        throw db_library_error(
            SQLITE_RANGE, "Incorrect number of bindings supplied. The current statement uses " +
                              std::to_string(expected) + ", and there are " +
                              std::to_string(params.size()) + " supplied.");
    for (int i = 0; i < expected; ++i) {
        const Record& v = params[i];
        int rc;
        if (v.is_null()) {
            rc = sqlite3_bind_null(st, i + 1);
        } else if (v.is_boolean()) {
            rc = sqlite3_bind_int64(st, i + 1, v.get<bool>() ? 1 : 0);
        } else if (v.is_number_integer()) {
            // Integers also pass is_number, so they are tested before it; otherwise 3 would be
            // bound as 3.0.
            rc = sqlite3_bind_int64(st, i + 1, v.get<int64_t>());
        } else if (v.is_number()) {
            rc = sqlite3_bind_double(st, i + 1, v.get<double>());
        } else if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            // Parameters count from 1 in SQLite, hence i + 1. The copy keeps the bound text
            // independent of the caller's params.
            rc = sqlite3_bind_text(st, i + 1, s.data(), static_cast<int>(s.size()),
                                   SQLITE_TRANSIENT);
        } else if (v.is_binary()) {
            const auto& b = v.get_binary();
            rc = sqlite3_bind_blob(st, i + 1, b.data(), static_cast<int>(b.size()),
                                   SQLITE_TRANSIENT);
        } else {
            throw db_library_error(SQLITE_MISMATCH, "Error binding parameter " +
                                                        std::to_string(i + 1) +
                                                        " - probably unsupported type.");
        }
        if (rc != SQLITE_OK) fail(rc, "bind");
    }
}

Record Database::value_at(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(st, col));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, col);
        case SQLITE_TEXT:
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                               sqlite3_column_bytes(st, col));
        case SQLITE_BLOB: {
            const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, col));
            // For a blob of zero length the library returns a null pointer and a size of 0, which
            // makes an empty range here.
            std::vector<uint8_t> bytes(p, p + sqlite3_column_bytes(st, col));
            return Record::binary(std::move(bytes));
        }
        default:
            return nullptr;
    }
}

void Database::exec(const std::string& sql) {
    check_thread();
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The message is allocated by the library, so it is copied before it is freed and before
        // raise throws.
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        raise(rc, msg);
    }
}

void Database::exec_waiting(const std::string& sql) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(BUSY_TIMEOUT_MS);
    for (;;) {
        try {
            // Each try starts the script from its first statement, so the statements ahead of the
            // locked one must bear being repeated. A try may itself wait out the busy timeout: one
            // begun at 4990 ms can end near 9990 ms.
            exec(sql);
            return;
        } catch (const DbError& e) {
            if (e.code() != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void Database::each_row(const std::string& sql, const Params& params,
                        const std::function<void(sqlite3_stmt*)>& fn) {
    sqlite3_stmt* st = prepare(sql);
    // Set up before bind, so that a wrong parameter count or a throwing fn also leaves the cached
    // statement reset.
    StatementReset guard{st};
    bind(st, params);
    for (;;) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            // The cursor is the cached statement of this SQL text, so fn must not run the same
            // text on this Database: it would be handed the cursor being read here.
            fn(st);
        } else if (rc == SQLITE_DONE) {
            break;
        } else {
            fail(rc, sql);
        }
    }
}

int Database::run(const std::string& sql, const Params& params) {
    each_row(sql, params, [](sqlite3_stmt*) {});
    // The library counts rows for INSERT, UPDATE and DELETE only; after another kind of statement
    // this is still the count of an earlier one.
    return sqlite3_changes(db_);
}

void Database::run_many(const std::string& sql, const std::vector<Params>& rows) {
    // No transaction is opened here: outside a scope each row commits by itself, and a failure
    // leaves the earlier rows written.
    for (const Params& p : rows) run(sql, p);
}

Records Database::query(const std::string& sql, const Params& params) {
    Records rows;
    std::vector<std::string> names;
    each_row(sql, params, [&](sqlite3_stmt* st) {
        int n = sqlite3_column_count(st);
        if (names.empty())
            for (int i = 0; i < n; ++i) names.emplace_back(sqlite3_column_name(st, i));
        Record row = Record::object();
        // Columns of the same name share one key and the last wins: SELECT a.id, b.id yields a
        // single "id" holding b.id, unless the query gives aliases.
        for (int i = 0; i < n; ++i) row[names[i]] = value_at(st, i);
        rows.push_back(std::move(row));
    });
    return rows;
}

Record Database::query_one(const std::string& sql, const Params& params) {
    // The whole result is read before the first row is taken, so a query that can match many rows
    // should carry its own LIMIT 1.
    Records rows = query(sql, params);
    return rows.empty() ? Record() : std::move(rows.front());
}

Record Database::scalar(const std::string& sql, const Params& params) {
    Record out;
    bool seen = false;
    each_row(sql, params, [&](sqlite3_stmt* st) {
        // The flag, not a null test on out, marks the first row, so a null there is not replaced
        // by a later row's value.
        if (!seen) out = value_at(st, 0);
        seen = true;
    });
    return out;
}

Records Database::column(const std::string& sql, const Params& params) {
    Records out;
    each_row(sql, params, [&](sqlite3_stmt* st) { out.push_back(value_at(st, 0)); });
    return out;
}

void Database::transaction(const std::function<void()>& fn) {
    check_thread();
    // The number is the depth before entry: the outermost scope is at 0 and uses BEGIN, the first
    // scope inside it uses sp1, the next sp2.
    const std::string savepoint = "sp" + std::to_string(depth_);
    // The outermost scope takes the write lock at once: a transaction that read first
    // and then found the lock taken could not wait for it (its snapshot would be stale),
    // while the wait for BEGIN IMMEDIATE itself is covered by the busy timeout.
    exec(depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + savepoint);
    ++depth_;
    try {
        fn();
    } catch (...) {
        --depth_;
        if (db_) {
            if (depth_ == 0) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            } else {
                // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE has to
                // follow to remove it.
                std::string undo = "ROLLBACK TO " + savepoint + "; RELEASE " + savepoint;
                sqlite3_exec(db_, undo.c_str(), nullptr, nullptr, nullptr);
            }
        }
        throw;
    }
    --depth_;
    try {
        exec(depth_ == 0 ? "COMMIT" : "RELEASE " + savepoint);
    } catch (...) {
        // A COMMIT that fails, for instance as busy, can leave the transaction open; without the
        // rollback the next outermost BEGIN would fail.
        if (depth_ == 0 && db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::register_pylower() {
    check_thread();
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets the library
    // reuse results and accept the function in index expressions.
    int rc = sqlite3_create_function(db_, "pylower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     pylower_sql, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc, "pylower");
    rc = sqlite3_create_function(db_, "folded_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                 folded_like_sql, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc, "folded_like");
    rc = sqlite3_create_collation(db_, READING_COLLATION, SQLITE_UTF8, nullptr, reading_collation);
    if (rc != SQLITE_OK) fail(rc, READING_COLLATION);
}

}  // namespace varokan
