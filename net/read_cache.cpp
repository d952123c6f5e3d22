#include "net/read_cache.h"

#include "net/tagged_json.h"
#include "store/json_text.h"

namespace varokan::net {

namespace {

// A copy with the keys of every record in sorted order.
Record sorted(const Record& v) {
    if (v.is_array()) {
        Record out = Record::array();
        for (const Record& item : v) out.push_back(sorted(item));
        return out;
    }
    if (!v.is_object()) return v;
    std::map<std::string, const Record*> keys;
    for (auto it = v.begin(); it != v.end(); ++it) keys.emplace(it.key(), &it.value());
    Record out = Record::object();
    for (const auto& [k, item] : keys) out[k] = sorted(*item);
    return out;
}

Record array_or_empty(const Record& v) {
    if (v.is_array()) return v;
    return Record::array();
}

Record object_or_empty(const Record& v) {
    if (v.is_object()) return v;
    return Record::object();
}

}  // namespace

std::string read_key(const std::string& name, const Record& args, const Record& kwargs) {
    const Record both = Record::array({array_or_empty(args), object_or_empty(kwargs)});
    return name + "|" + json_line(sorted(encode_tagged(both)));
}

void ReadCache::load(OfflineBox& box) {
    if (loaded_.load()) return;
    try {
        const Record stored = box.kv_get("rcache");
        std::lock_guard lock(mutex_);
        // Answers read while the stored copy was still unread are newer than it.
        if (stored.is_object())
            for (auto it = stored.begin(); it != stored.end(); ++it)
                if (!entries_.contains(it.key())) entries_[it.key()] = it.value();
        loaded_.store(true);
    } catch (const std::exception&) {
        // Unreadable now: nothing is saved over the stored copy until it has been read.
    }
}

std::optional<Record> ReadCache::find(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return *it;
}

void ReadCache::keep(const std::string& key, const Record& value) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end() && *it == value) return;
    entries_[key] = value;
    dirty_.store(true);
}

void ReadCache::save(OfflineBox& box) {
    if (!loaded_.load()) load(box);
    if (!loaded_.load() || !dirty_.exchange(false)) return;
    Record copy;
    {
        std::lock_guard lock(mutex_);
        copy = entries_;
    }
    try {
        box.kv_set("rcache", copy);
    } catch (const std::exception&) {
        // Written again after the next change.
    }
}

}  // namespace varokan::net
