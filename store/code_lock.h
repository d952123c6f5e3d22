// Wrong tries of one kind of code, counted in meta so that every till behind one server
// shares them: `<kind>_fail_count` holds the wrong tries in a row and `<kind>_lock_until`
// the time a lock ends (both secret keys, see guarded_meta.h). The `max_tries`-th wrong try
// in a row locks the kind for `minutes` and writes an audit row; a right try starts the
// count again. The till codes, the Admin card and the restaurant staff PINs use it.
#pragma once

#include <string>

#include "store/users_audit.h"

namespace varokan {

class DataStore;

inline constexpr int CODE_LOCK_MINUTES = 10;

class CodeLock {
  public:
    // What the audit row of a new lock says: its action, and the details
    // `<prefix><max_tries> səhv <what> cəhdi — <minutes> dəqiqə`.
    struct AuditText {
        std::string action;
        std::string what = "kod";
        std::string prefix;
    };

    CodeLock(DataStore& store, std::string kind, AuditText audit, int max_tries = MAX_WRONG_TRIES,
             int minutes = CODE_LOCK_MINUTES);

    // Seconds until the lock ends; 0 while the kind is not locked.
    double seconds_left() const;
    void reset();
    // Counts a wrong try; returns the tries left, 0 when this try set the lock.
    int failed();

  private:
    std::string count_key() const;
    std::string until_key() const;

    DataStore& store_;
    std::string kind_;
    AuditText audit_;
    int max_tries_;
    int minutes_;
};

}  // namespace varokan
