// Wrong tries of one kind of code: `<kind>_fail_count` holds the wrong tries in a row and
// `<kind>_lock_until` the time a lock ends. The `max_tries`-th wrong try in a row locks
// the kind for `minutes` and writes an audit row; a right try starts the count again. The
// till codes, the Admin card and the restaurant staff PINs use it.
//
// The two values live in a LockBook: the store's meta (both secret keys, see
// guarded_meta.h), so that every till behind one server shares them, or a till's own
// book while it works without its server.
//
// Threads: those of its LockBook: the store's meta on the window thread, a till's own book (its
// offline box, which guards itself) on any thread.
#pragma once

#include <memory>
#include <string>

#include "store/record.h"
#include "store/users_audit.h"

namespace varokan {

class DataStore;

inline constexpr int CODE_LOCK_MINUTES = 10;

// Where a lock keeps its count and its end, and writes its audit row.
class LockBook {
  public:
    virtual ~LockBook() = default;
    // The stored text of `key`; "" when none.
    virtual std::string text(const std::string& key) = 0;
    virtual void set(const std::string& key, const std::string& value) = 0;
    virtual void audit(const std::string& action, const std::string& details) = 0;
};

class CodeLock {
  public:
    // What the audit row of a new lock says: its action, and the details
    // `<prefix><max_tries> səhv <what> cəhdi — <minutes> dəqiqə`.
    struct AuditText {
        std::string action;
        std::string what = "kod";
        std::string prefix = "";
    };

    // A lock kept in the store's meta.
    CodeLock(DataStore& store, std::string kind, AuditText audit, int max_tries = MAX_WRONG_TRIES,
             int minutes = CODE_LOCK_MINUTES);
    // A lock kept in `book`, which must outlive the lock.
    CodeLock(LockBook& book, std::string kind, AuditText audit, int max_tries = MAX_WRONG_TRIES,
             int minutes = CODE_LOCK_MINUTES);

    // Seconds until the lock ends; 0 while the kind is not locked.
    double seconds_left() const;
    void reset();
    // Counts a wrong try; returns the tries left, 0 when this try set the lock.
    int failed();

  private:
    std::string count_key() const;
    std::string until_key() const;

    std::unique_ptr<LockBook> meta_book_;  // the store's meta, when the lock lives there
    LockBook* book_;
    std::string kind_;
    AuditText audit_;
    int max_tries_;
    int minutes_;
};

// The return code's refusals while it is locked (the whole minutes left plus one shown) and
// at the try that locks it; the same texts on the server and on a till counting alone.
std::string return_locked_message(int minutes);
std::string return_locked_now_message();
// Does `code` open returns: the return code or the Admin card, against their stored digests
// (an empty digest is a code not set)? Both are compared, in constant time. A till without
// its server checks a code with it against the digests it keeps.
bool return_code_matches(const std::string& code_digest, const std::string& card_digest,
                         const Record& code);
// The audit action of a new lock of the return code.
inline constexpr const char* RETURN_LOCK_ACTION = "Qaytarma bloklandı";
// Does `code` open the till code `kind` ("cartdel", "credit", or "return" for the return
// code): that kind's code or the Admin card, against their stored digests (an empty digest is
// a code not set)? Both are compared, in constant time; an unknown kind opens nothing.
bool pos_code_matches(const std::string& kind, const std::string& code_digest,
                      const std::string& card_digest, const Record& code);
// The audit action of a new lock of that till code kind; "" for a kind without a code.
std::string code_lock_action(const std::string& kind);
// A try of a till code while its kind is locked, refused with this text.
std::string code_locked_message(const std::string& kind, int minutes);

}  // namespace varokan
