#include "store/code_lock.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/guarded_meta.h"

namespace varokan {

namespace {

std::string meta_text(DataStore& store, const std::string& key) {
    return text_of(store.get_meta(key, ""));
}

int stored_count(const std::string& text) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(text);
}

}  // namespace

CodeLock::CodeLock(DataStore& store, std::string kind, AuditText audit, int max_tries, int minutes)
    : store_(store),
      kind_(std::move(kind)),
      audit_(std::move(audit)),
      max_tries_(max_tries),
      minutes_(minutes) {}

std::string CodeLock::count_key() const { return code_fail_count_key(kind_); }
std::string CodeLock::until_key() const { return code_lock_until_key(kind_); }

double CodeLock::seconds_left() const { return lock_seconds_left(meta_text(store_, until_key())); }

void CodeLock::reset() {
    if (meta_text(store_, count_key()) != "0") store_.set_meta(count_key(), "0");
}

int CodeLock::failed() {
    int n = stored_count(meta_text(store_, count_key())) + 1;
    if (n < max_tries_) {
        store_.set_meta(count_key(), std::to_string(n));
        return max_tries_ - n;
    }
    store_.set_meta(count_key(), "0");
    store_.set_meta(until_key(), iso_micro(now() + std::chrono::minutes(minutes_)));
    store_.audit(audit_.action, audit_.prefix + std::to_string(max_tries_) + " səhv " +
                                    audit_.what + " cəhdi — " + std::to_string(minutes_) +
                                    " dəqiqə");
    return 0;
}

}  // namespace varokan
