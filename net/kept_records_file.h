// A server's own small files of records by key (its users' sessions, the computers of its
// staff sessions): JSON readable by the owner only, so that what they hold outlives a restart
// of the server's program.
//
// Threads: any thread; no shared state: each caller keeps the writes of its own file in turn
// (the session table under its mutex).
#pragma once

#include <cstddef>
#include <string>

#include "store/record.h"

namespace varokan::net {

// The record of the file: an object; empty when the path is empty, the file missing or damaged.
Record load_kept_records(const std::string& path);
// Writes `records` whole (owner-only); nothing for an empty path. A failed write is left to
// the next change, the records holding for this run.
void save_kept_records(const std::string& path, const Record& records);

// Drops the entries opened first (their `opened` the smallest) until `kept` holds at most
// `most` of them.
template <class Map>
void drop_first_opened(Map& kept, size_t most) {
    while (kept.size() > most) {
        auto oldest = kept.begin();
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->second.opened < oldest->second.opened) oldest = it;
        kept.erase(oldest);
    }
}

}  // namespace varokan::net
