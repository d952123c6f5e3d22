// The dashboard's memory of computed results: an entry is served again only while the day
// and the change signature of today's activity are those it was stored with, and for less
// than MAX_AGE_SEC seconds. What a caller gets is always its own copy.
//
// Threads: the thread that owns its store (the window thread); no lock.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "store/record.h"

namespace varokan {

class DashCache {
  public:
    static constexpr double MAX_AGE_SEC = 90;
    // More entries than this and the memory is emptied before the next is stored.
    static constexpr size_t MAX_ENTRIES = 20;

    // The entry of `key` when fresh, else `compute`'s result, stored. `stamp` gives the day
    // and the signature; when it fails, `compute` runs and nothing is read or stored.
    Record get(const Record& key, const std::function<Record()>& stamp, const std::function<Record()>& compute);
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Record stamp;
        double stored_at = 0;
        Record value;
    };
    std::map<std::string, Entry> entries_;  // by the key's JSON text
};

}  // namespace varokan
