// The store's connection to one database file: statements with bound parameters,
// rows as records, and transaction scopes.
//
// Contract: a Database belongs to the thread that opened it; use from another thread
// throws. Every value reaches SQL as a bound parameter, never pasted into the text.
//
// Transaction scopes nest safely: the outermost scope is a transaction that commits when
// it ends normally; an inner scope is a savepoint, so a failure inside it undoes only its
// own work and a failure anywhere in the outer operation undoes all of it.
//
// Other processes may use the same file (two tills on a shared file, a till and a tool).
// A transaction scope is a write transaction from its first statement on: it waits up to
// the busy timeout for the write lock and then holds it, so the checks it reads and the
// rows it writes see one state of the file. Reads outside a scope take no lock a writer
// waits for (the file is in WAL mode) and each sees the latest committed state; there is
// no read-only transaction kind, since no operation needs several reads frozen together
// without also writing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "store/record.h"

struct sqlite3;
struct sqlite3_stmt;

namespace varokan {

using Params = std::vector<Record>;

// Opening a file for reading only, for a file that must stay exactly as it is (a damaged
// one): nothing is ever written to it, and every write is refused with `refusal`.
struct ReadOnly {
    std::string refusal;
};

class Database {
  public:
    static constexpr int BUSY_TIMEOUT_MS = 5000;

    // Opens (creating when missing) the file; waits up to BUSY_TIMEOUT_MS for locks of others.
    explicit Database(const std::string& path);
    // Opens an existing file for reading only (see ReadOnly).
    Database(const std::string& path, const ReadOnly& mode);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a script of several statements without parameters.
    void exec(const std::string& sql);
    // Runs a script as `exec` does, and tries it again while another connection's lock
    // makes it fail, up to BUSY_TIMEOUT_MS: for what the busy timeout does not cover (the
    // switch of the journal mode fails at once while another process has the file open).
    void exec_waiting(const std::string& sql);
    // Runs one statement; returns the number of rows it changed.
    int run(const std::string& sql, const Params& params = {});
    // Runs one statement once per parameter list, as one batch.
    void run_many(const std::string& sql, const std::vector<Params>& rows);
    // All rows, each a record of column name to value.
    Records query(const std::string& sql, const Params& params = {});
    // The first row, or null when there is none.
    Record query_one(const std::string& sql, const Params& params = {});
    // First column of the first row, or null when there is no row.
    Record scalar(const std::string& sql, const Params& params = {});
    // First column of every row.
    Records column(const std::string& sql, const Params& params = {});
    // Calls `fn` for each row with the open statement, for readers that need speed.
    void each_row(const std::string& sql, const Params& params,
                  const std::function<void(sqlite3_stmt*)>& fn);

    // Runs `fn` inside a transaction scope (see the header comment).
    void transaction(const std::function<void()>& fn);
    bool in_transaction() const { return depth_ > 0; }

    // Registers the SQL functions pylower (Unicode lower case of texts) and folded_like
    // (text, pattern): whether pylower(text) LIKE pattern, for a pattern in lower case; and
    // the collation of the reading order (store/reading_order.h).
    void register_pylower();

    void close();
    bool is_open() const { return db_ != nullptr; }
    bool read_only() const { return read_only_; }
    sqlite3* handle() { return db_; }
    const std::string& path() const { return path_; }

    // Column value of a row under the cursor as a record value.
    static Record value_at(sqlite3_stmt* st, int col);

  private:
    sqlite3_stmt* prepare(const std::string& sql);
    void bind(sqlite3_stmt* st, const Params& params);
    void check_thread() const;
    [[noreturn]] void fail(int rc, const std::string& context) const;
    // Throws the DbError of a failure with the library's own text.
    [[noreturn]] void raise(int rc, const std::string& sqlite_text) const;
    void open(int flags);

    sqlite3* db_ = nullptr;
    std::string path_;
    bool read_only_ = false;
    std::string refusal_;
    std::thread::id owner_;
    int depth_ = 0;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

}  // namespace varokan
