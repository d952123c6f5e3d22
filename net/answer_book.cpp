/*
 * Keeps one JSON answer per key in an SQLite file and gives it back until it is too old. The
 * constructor opens the file, or sets it aside and starts a new one; if that fails too, db_ stays
 * null, find() gives nothing and keep() does nothing. open_file and drop_old take no lock
 * themselves: they run in the constructor or under the mutex keep() holds.
 */
#include "net/answer_book.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "net/net_log.h"

namespace varokan::net {

namespace {

constexpr const char* SCHEMA =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS answers ("
    "seq INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL UNIQUE, at INTEGER NOT NULL,"
    "answer TEXT NOT NULL);";
// Old answers are dropped after this many new ones, not on every write.
constexpr size_t DROP_EVERY = 100;

// One statement with its parameters bound, finalised when it goes.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        // After a failed prepare the statement is null: binding and finalising it do nothing and
        // step() gives SQLITE_MISUSE, so callers need only look at step()'s result.
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return st_ != nullptr; }
    Statement& text(int i, const std::string& v) {
        sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& number(int i, int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    int step() { return st_ ? sqlite3_step(st_) : SQLITE_MISUSE; }
    std::string column_text(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st_, i))) : "";
    }

  private:
    sqlite3_stmt* st_ = nullptr;
};

void close_db(sqlite3*& db) {
    // sqlite3_open_v2 can hand out a handle even when it fails, so open_file closes it on that
    // path too. The null left behind tells the other methods that there is no book.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

void owner_only(const std::string& path) {
    // In WAL mode the two side files hold answers as well. One that does not exist is passed over,
    // as chmod's result is not used.
    for (const char* tail : {"", "-wal", "-shm"}) ::chmod((path + tail).c_str(), 0600);
}

}  // namespace

AnswerBook::AnswerBook(std::string path, AnswerBookLimits limits, Clock clock)
    : path_(std::move(path)), limits_(limits), clock_(std::move(clock)) {
    if (open_file()) return;
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".zedeli", ec);
    net_log("Sorğu cavablarının faylı oxunmadı, kənara qoyuldu: " + path_);
    if (!open_file()) net_log("Sorğu cavablarının faylı açılmadı: " + path_);
}

AnswerBook::~AnswerBook() {
    std::lock_guard lock(mutex_);
    close_db(db_);
}

bool AnswerBook::open_file() {
    // Made owner-only from the start: the answers are the shop's data.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    const int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK || sqlite3_busy_timeout(db_, 5000) != SQLITE_OK ||
        sqlite3_exec(db_, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK) {
        close_db(db_);
        return false;
    }
    owner_only(path_);
    drop_old();
    return true;
}

int64_t AnswerBook::now_s() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool AnswerBook::usable() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

void AnswerBook::drop_old() {
    Statement aged(db_, "DELETE FROM answers WHERE at < ?");
    aged.number(1, now_s() - limits_.max_age.count()).step();
    // With a highest seq of 7200 and max_kept 5000, rows up to 2200 go. Replaced keys leave gaps
    // in seq, so fewer than max_kept may remain. On an empty table MAX is NULL and no row matches.
    Statement surplus(db_, "DELETE FROM answers WHERE seq <= (SELECT MAX(seq) FROM answers) - ?");
    surplus.number(1, static_cast<int64_t>(limits_.max_kept)).step();
    kept_since_drop_ = 0;
}

std::optional<Record> AnswerBook::find(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!db_) return std::nullopt;
    // The age is checked here too, because drop_old runs only now and then and an expired row may
    // still be in the table.
    Statement q(db_, "SELECT answer FROM answers WHERE key = ? AND at >= ?");
    q.text(1, key).number(2, now_s() - limits_.max_age.count());
    if (q.step() != SQLITE_ROW) return std::nullopt;
    Record answer = Record::parse(q.column_text(0), nullptr, false);
    if (answer.is_discarded()) return std::nullopt;
    return answer;
}

void AnswerBook::keep(const std::string& key, const Record& answer) {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    // A new row (a new seq) for a key kept before, so the count keeps the newest.
    Statement put(db_, "INSERT OR REPLACE INTO answers (key, at, answer) VALUES (?, ?, ?)");
    // Broken UTF-8 in an answer is stored as replacement characters; dump()'s default handling
    // would throw out of keep().
    put.text(1, key).number(2, now_s()).text(3, answer.dump(-1, ' ', false, Record::error_handler_t::replace));
    if (put.step() != SQLITE_DONE) {
        net_log("Sorğunun cavabı saxlanmadı: " + std::string(sqlite3_errmsg(db_)));
        return;
    }
    // With a max_kept below DROP_EVERY each write drops, or the table could grow to several times
    // its limit in between.
    if (++kept_since_drop_ >= DROP_EVERY || limits_.max_kept < DROP_EVERY) drop_old();
}

}  // namespace varokan::net
