// A LAN client's memory of the server's answers to its reads: the last answer of every read
// made while online, under a key of the read's name and arguments, answered again while the
// server is away. It is kept in the offline box (kv "rcache") so that it outlives a restart;
// it is saved only after the stored copy was loaded, so a start never overwrites it.
//
// Threads: any thread; the entries are guarded by a mutex.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "net/offline_box.h"
#include "store/record.h"

namespace varokan::net {

// The read's key: its name, "|", then the JSON of [positional arguments, named arguments]
// in the link's tagged form, record keys sorted, ", " and ": " as separators.
std::string read_key(const std::string& name, const Record& args, const Record& kwargs);

// The text of a read that was never made while online, asked for while offline.
inline constexpr const char* NO_OFFLINE_COPY =
    "Oflayn rejim: bu məlumat bu kompüterdə yoxdur — serverlə əlaqə lazımdır";

class ReadCache {
  public:
    // The stored copy of `box`; a box that cannot be read leaves the cache empty and unsaved
    // until a later load succeeds.
    void load(OfflineBox& box);
    bool loaded() const { return loaded_.load(); }

    std::optional<Record> find(const std::string& key) const;
    // Keeps `value` under `key`; only a changed value marks the cache for saving.
    void keep(const std::string& key, const Record& value);
    bool dirty() const { return dirty_.load(); }

    // Writes the whole cache when it changed (the mark cleared first, so a change made
    // meanwhile is saved next time). A write that fails is left to the next change.
    void save(OfflineBox& box);

  private:
    mutable std::mutex mutex_;
    Record entries_ = Record::object();
    std::atomic<bool> dirty_{false};
    std::atomic<bool> loaded_{false};
};

}  // namespace varokan::net
