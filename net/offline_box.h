// The offline box of a LAN client: one local database per server (host, port and edition
// mode) in the data folder's net_cache, encrypted like the edition database. It keeps
//  - the outbox: store operations not yet delivered to the server, in the order they were
//    made, each with its arguments, until the server has taken them;
//  - a key-value store for what the client needs while the server is away (remembered
//    reads, offline login data, a restaurant terminal's local state);
//  - the sale journal: this computer's own sales, returns and restaurant payments, kept
//    for four days.
//
// Every operation opens its own connection under the box's re-entrant lock, runs in one
// transaction and closes the connection, so the window thread and the client's background
// threads can share one box. A failure leaves every row as it was and passes to the caller.
// Operations called inside another block of the same box (on the thread that holds it) join
// that block's transaction, so several writes that belong together (a sale queued and
// journalled) land together or not at all, even when the program dies between them.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/database.h"
#include "store/record.h"

namespace varokan::net {

// net_cache/offline_<server key>.db in the data folder (the folder is made when missing).
std::string offline_box_path(const std::string& host, int port, const std::string& mode);

// One queued operation as `pending` gives it: the payload is {"args": [...], "kwargs": {...}},
// with "by" (the user who queued it) when the queuing named one.
struct QueuedCall {
    std::string id;
    std::string name;
    Record payload;
    std::string error;  // empty while it has not failed
    int tries = 0;      // refusals so far
};

// One queued operation whose last delivery failed, for the user's list of failed rows.
struct FailedCall {
    std::string id;
    std::string name;
    std::string created_at;
    std::string error;
    int tries = 0;
    Record total;  // an add_sale's total (its second positional argument); null otherwise
};

class OfflineBox {
  public:
    static constexpr int ERROR_CHARS = 300;
    static constexpr int JOURNAL_DAYS = 4;

    // Opens (making when missing) the box of that server and drops journal rows older than
    // four days. A box file that cannot be read as a database is copied aside byte for byte
    // (`set_aside()` names the copy, the network log says so) and a new box is begun; when
    // no copy can be made the constructor throws and the damaged file stays untouched.
    OfflineBox(const std::string& host, int port, const std::string& mode);
    // A box at an exact file path (tests, and a move to a new server address).
    explicit OfflineBox(std::string path);
    virtual ~OfflineBox() = default;
    OfflineBox(const OfflineBox&) = delete;
    OfflineBox& operator=(const OfflineBox&) = delete;

    // The file every later operation opens; changed only under `lock()`.
    std::string path() const;
    void set_path(const std::string& path);
    // Moves the box to the file `to` (its server found at another address): the file is
    // renamed, or, when a box of that name is there already (this computer knew that address
    // before), every row of this one is added to it, queued rows after its own, and this file
    // removed. Later operations open `to`. A failure leaves this box where it was.
    void move_to(const std::string& to);
    std::recursive_mutex& lock() { return lock_; }
    // The copy of a damaged box file set aside when this box was opened, if any.
    const std::optional<std::string>& set_aside() const { return set_aside_; }

    // Runs `fn` with a fresh connection under the lock: committed when `fn` returns, nothing
    // written when it throws (the error passes on), the connection closed and the lock freed
    // in every case. Inside another block of this box it runs on that block's connection, as
    // a part of its transaction that a throw undoes alone.
    template <class Fn>
    auto with_db(Fn&& fn) -> decltype(fn(std::declval<Database&>()));
    // Runs `fn` (which calls this box's operations) as one transaction: all of its writes
    // are kept, or none when it throws.
    template <class Fn>
    void together(Fn&& fn) {
        with_db([&](Database&) { fn(); });
    }

    // Queues `name(args, kwargs)` under `oid` (a new 12-digit id when empty); a row already
    // queued under that id stays as it was. `by` is the user it was made by ({"username":
    // ...}, with the grants it was made under), sent along when it is replayed. Returns the id.
    std::string put(const std::string& name, const Record& args, const Record& kwargs,
                    const std::string& oid = "", const Record& by = nullptr);
    // Every queued operation, oldest first, failed ones included.
    std::vector<QueuedCall> pending();
    // The server took it: the row leaves the outbox (an unknown id changes nothing).
    void done(const std::string& oid);
    // Its delivery failed: the error (first 300 characters) is kept, tries counted.
    void fail(const std::string& oid, const std::string& error);
    // (queued sales, queued sales with an error); a restaurant terminal counts every operation.
    virtual std::pair<int, int> counts();
    // Queued operations with an error, oldest first; a payload that cannot be read only
    // loses that row's total.
    std::vector<FailedCall> failed();

    // The sale journal: a record with its `id` (required), replacing one of the same id.
    void j_put(const Record& record);
    // The record of that id, or null.
    Record j_get(const std::string& id);
    // The records of one shift, oldest first (text order of created_at).
    Records j_shift(const std::string& shift_id);

    // A stored value, `fallback` only when the key is missing (a stored 0, "" or [] stands).
    Record kv_get(const std::string& key, const Record& fallback = nullptr);
    void kv_set(const std::string& key, const Record& value);

  private:
    void open_tables();
    void begin_anew_if_damaged();
    void finish_interrupted_write();

    // Runs `fn` inside a transaction scope of `db`.
    template <class Fn>
    static auto in_scope(Database& db, Fn& fn) -> decltype(fn(db));

    mutable std::recursive_mutex lock_;
    std::string path_;
    Database* open_ = nullptr;  // the connection of the block running now, under the lock
    std::optional<std::string> set_aside_;
};

// The connection of one guarded block; defined here so the template can be used anywhere.
std::unique_ptr<Database> open_box_connection(const std::string& path);

template <class Fn>
auto OfflineBox::in_scope(Database& db, Fn& fn) -> decltype(fn(db)) {
    using Result = decltype(fn(db));
    if constexpr (std::is_void_v<Result>) {
        db.transaction([&] { fn(db); });
    } else {
        std::optional<Result> result;
        db.transaction([&] { result.emplace(fn(db)); });
        return std::move(*result);
    }
}

template <class Fn>
auto OfflineBox::with_db(Fn&& fn) -> decltype(fn(std::declval<Database&>())) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (open_) return in_scope(*open_, fn);
    std::unique_ptr<Database> db = open_box_connection(path_);
    struct Open {
        Database*& slot;
        ~Open() { slot = nullptr; }
    } open{open_ = db.get()};
    return in_scope(*db, fn);
}

}  // namespace varokan::net
