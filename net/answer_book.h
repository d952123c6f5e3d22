// The answers of writes the server gave, kept in a small database file of the server's data
// folder (owner-only) beside its sessions, so that a write a till sends again after it lost
// the answer gets the first answer, not a second run, even when the server's program started
// anew in between. The book is bounded: answers older than `max_age` and all but the newest
// `max_kept` are dropped.
//
// Threads: any thread; the request threads share one book, guarded by its mutex.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::net {

struct AnswerBookLimits {
    size_t max_kept = 5000;
    // Longer than a till keeps a write's request id while it waits for the answer.
    std::chrono::seconds max_age{std::chrono::hours(7 * 24)};
};

class AnswerBook {
  public:
    // Seconds since the epoch; tests give a clock of their own.
    using Clock = std::function<int64_t()>;

    // Opens (or makes) the file at `path`. A file that cannot be read as the book is kept
    // aside ("<path>.zedeli") and a new one made; when no book can be opened at all, every
    // request runs as it comes (this run's own repeats are still caught in memory).
    explicit AnswerBook(std::string path, AnswerBookLimits limits = {}, Clock clock = {});
    ~AnswerBook();
    AnswerBook(const AnswerBook&) = delete;
    AnswerBook& operator=(const AnswerBook&) = delete;

    // The answer kept for `key` when it is not older than the age limit.
    std::optional<Record> find(const std::string& key);
    // Keeps `answer` for `key` (a later answer for the same key replaces it).
    void keep(const std::string& key, const Record& answer);
    // False when no file could be opened.
    bool usable() const;

  private:
    bool open_file();
    void drop_old();
    int64_t now_s() const;

    std::string path_;
    AnswerBookLimits limits_;
    Clock clock_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    size_t kept_since_drop_ = 0;
};

}  // namespace varokan::net
