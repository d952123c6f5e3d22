/*
 * Takes a fresh stamp on every call, even a hit, then serves the stored value or computes and
 * overwrites it.
 */
#include "store/dash_cache.h"

#include <chrono>
#include <exception>

#include "store/clock.h"

namespace varokan {

namespace {

double seconds_now() {
    return std::chrono::duration<double>(now().time_since_epoch()).count();
}

}  // namespace

Record DashCache::get(const Record& key, const std::function<Record()>& stamp, const std::function<Record()>& compute) {
    Record current;
    try {
        current = stamp();
    } catch (const std::exception&) {
        return compute();
    }
    const std::string id = key.dump();
    const double t = seconds_now();
    const auto it = entries_.find(id);
    if (it != entries_.end() && it->second.stamp == current && t - it->second.stored_at < MAX_AGE_SEC)
        return it->second.value;
    // compute may call get again, as dashboard_data does through dash_categories, and that can
    // clear the map, so `it` is not used after this.
    Record value = compute();
    // Tested before inserting, so 21 entries can be held.
    if (entries_.size() > MAX_ENTRIES) entries_.clear();
    entries_[id] = Entry{std::move(current), t, value};
    return value;
}

}  // namespace varokan
