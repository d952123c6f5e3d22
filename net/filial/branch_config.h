// This store's place in a branch network (`br_cfg`) and the other meta keys of the network.
// All of them start with "br_" and are secret meta: a LAN caller who is not an
// administrator neither reads nor writes them (store/guarded_meta.cpp).
//
// Threads: the window thread (they use the store).
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
class DataStore;
}  // namespace varokan

namespace varokan::filial {

inline constexpr const char* CFG_KEY = "br_cfg";
inline constexpr const char* JOIN_PENDING_KEY = "br_join_pending";
inline constexpr const char* QUEUE_KEY = "br_queue";
inline constexpr const char* CAT_SNAP_KEY = "br_cat_snap";
inline constexpr const char* LAST_BACKUP_KEY = "br_last_backup";
// The centre's side of join requests under way: request id to its exponent and values.
inline constexpr const char* OFFERS_KEY = "br_offers";

// The branch configuration; an empty object when the key is empty, missing or not a JSON
// object.
Record cfg(StoreInterface& st);
void save_cfg(StoreInterface& st, const Record& c);
// The store belongs to a network: `gid`, `key` and `bid` all given.
bool on(StoreInterface& st);
bool linked(const Record& c);
// The store is the centre of its network (`bid` equals `main`).
bool is_centre(const Record& c);
// The store's database is on this computer (not the LAN client proxy): the database store
// when it is one, else null.
DataStore* local_store(StoreInterface& st);
bool is_local(StoreInterface& st);
// Clears `br_cfg` and `br_cat_snap`; keeps the queue, a pending join and the last copy time.
void leave(StoreInterface& st);
// This computer's host name cut to 40 characters; "Kompüter" when it cannot be read.
std::string _device_name();

// A meta value read as JSON: `fallback` when it is empty or not JSON.
Record meta_json(StoreInterface& st, const std::string& key, const Record& fallback);
// A record as JSON text with its letters as they are.
std::string json_text(const Record& r);

}  // namespace varokan::filial
