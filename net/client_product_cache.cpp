#include "net/client_product_cache.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "net/client_store.h"
#include "net/lan_link.h"
#include "net/product_cache_file.h"

namespace varokan::net {

namespace {

// Set on a thread while it downloads: a reply of its own request that comes back to
// `on_reply` is not a reason for another synchronisation.
thread_local bool fetching_here = false;

class FetchMark {
  public:
    FetchMark() : outer_(fetching_here) { fetching_here = true; }
    ~FetchMark() { fetching_here = outer_; }
    FetchMark(const FetchMark&) = delete;
    FetchMark& operator=(const FetchMark&) = delete;

  private:
    bool outer_;
};

// The server's answer could not be used as a product list or delta.
class UnusableReply : public std::runtime_error {
  public:
    UnusableReply() : std::runtime_error("unusable product reply") {}
};

bool empty_value(const Record& v) { return v.is_null() || (v.is_structured() && v.empty()); }

// A list of records, an empty list for nothing; anything else cannot be used. The records
// are moved out of `v`.
ProductList list_of(Record&& v) {
    if (empty_value(v)) return std::make_shared<const Records>();
    if (!v.is_array()) throw UnusableReply();
    Records rows;
    rows.reserve(v.size());
    for (Record& r : v) rows.push_back(std::move(r));
    return std::make_shared<const Records>(std::move(rows));
}

std::string key_of(const Record& reply, const std::string& held) {
    const Record& k = member(reply, "pkey");
    return k.is_string() && !k.get_ref<const std::string&>().empty() ? k.get<std::string>() : held;
}

std::optional<int64_t> whole_number(const Record& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) return static_cast<int64_t>(v.get<double>());
    return std::nullopt;
}

int64_t version_of(const Record& reply, int64_t held) {
    return whole_number(member(reply, "pver")).value_or(held);
}

// The epoch part of a product key: the text before its first colon.
std::string epoch_of(const std::string& key) { return key.substr(0, key.find(':')); }

// The version a product key names (after its first colon), or nothing.
std::optional<int64_t> key_version(const std::string& key) {
    const size_t colon = key.find(':');
    if (colon == std::string::npos) return std::nullopt;
    int64_t v = 0;
    const char* first = key.data() + colon + 1;
    const char* last = key.data() + key.size();
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return v;
}

// The state a delta reply brings `held` to.
ProductSnapshot delta_applied(const ProductSnapshot& held, Record reply) {
    Record result = std::move(reply["result"]);
    if (empty_value(result)) result = Record::object();
    if (!result.is_object()) throw UnusableReply();
    ProductSnapshot next = held;
    if (result.contains("full")) {
        next.products = list_of(std::move(result["full"]));
    } else {
        const Record& changed = member(result, "delta");
        const Record& removed = member(result, "removed");
        try {
            if (!empty_value(changed) || !empty_value(removed))
                next.products = std::make_shared<const Records>(
                    apply_product_delta(*held.products, changed, removed));
        } catch (const std::invalid_argument&) {
            throw UnusableReply();
        }
    }
    next.version = whole_number(member(result, "ver")).value_or(version_of(reply, held.version));
    next.key = key_of(reply, held.key);
    return next;
}

std::string id_of(const Record& product) { return text_of(member(product, "id")); }

}  // namespace

Records apply_product_delta(const Records& held, const Record& changed, const Record& removed) {
    if (!(changed.is_null() || changed.is_array()) || !(removed.is_null() || removed.is_array()))
        throw std::invalid_argument("product delta: not a list");
    std::unordered_map<std::string, size_t> at;
    at.reserve(held.size());
    for (size_t i = 0; i < held.size(); ++i) at[id_of(held[i])] = i;
    Records next = held;
    if (changed.is_array())
        for (const Record& product : changed) {
            auto it = at.find(id_of(product));
            if (it != at.end()) {
                next[it->second] = product;
            } else {
                at.emplace(id_of(product), next.size());
                next.push_back(product);
            }
        }
    if (!removed.is_array() || removed.empty()) return next;
    std::unordered_map<std::string, bool> gone;
    for (const Record& id : removed) gone.emplace(text_of(id), true);
    Records kept;
    kept.reserve(next.size());
    for (Record& product : next)
        if (!gone.count(id_of(product))) kept.push_back(std::move(product));
    return kept;
}

ClientProductCache::ClientProductCache(LanSend send, std::optional<ProductCachePlace> place,
                                       SteadyNow clock)
    : send_(std::move(send)), place_(std::move(place)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

ClientProductCache::~ClientProductCache() {
    {
        std::lock_guard lock(save_mutex_);
        stopping_ = true;
    }
    save_cv_.notify_all();
    if (writer_.joinable()) writer_.join();
}

ProductSnapshot ClientProductCache::snapshot() const {
    std::lock_guard lock(mutex_);
    return snap_;
}

void ClientProductCache::replace(ProductSnapshot snap) {
    std::lock_guard lock(mutex_);
    snap_ = std::move(snap);
}

bool ClientProductCache::differs_from_held(int64_t ver, const std::string& key) const {
    std::lock_guard lock(mutex_);
    return ver != snap_.version || (!key.empty() && key != snap_.key);
}

void ClientProductCache::on_reply(int64_t ver, const std::string& key) {
    if (!differs_from_held(ver, key)) return;
    {
        std::lock_guard lock(mutex_);
        noted_.version = ver;
        noted_.key = key;
        ++noted_count_;
    }
    if (fetching_here) return;
    for (;;) {
        bool idle = false;
        if (!syncing_.compare_exchange_strong(idle, true)) return;
        uint64_t seen = 0;
        bool ok = true;
        do {
            {
                std::lock_guard lock(mutex_);
                seen = noted_count_;
            }
            ok = sync_quietly();
        } while (ok && newer_noted_since(seen));
        syncing_.store(false);
        // A reply noted between the last test and the release found the flag still set.
        if (!ok || !newer_noted_since(seen)) return;
    }
}

bool ClientProductCache::newer_noted_since(uint64_t seen) const {
    std::lock_guard lock(mutex_);
    return noted_count_ != seen &&
           (noted_.version != snap_.version || (!noted_.key.empty() && noted_.key != snap_.key));
}

bool ClientProductCache::sync_quietly() noexcept {
    try {
        sync();
        return true;
    } catch (...) {
        return false;
    }
}

void ClientProductCache::sync() {
    FetchMark mark;
    std::lock_guard fetch(fetch_mutex_);
    const ProductSnapshot held = snapshot();
    if (delta_off_.load() || held.version < 0 || held.key.empty()) {
        download();
        return;
    }
    const Record request = {
        {"kind", kinds::PDELTA}, {"since", held.version}, {"epoch", epoch_of(held.key)}};
    ProductSnapshot next;
    try {
        next = delta_applied(held, send_(request));
    } catch (const ServerUnavailable&) {
        throw;
    } catch (const std::exception&) {
        // The server refused the delta or sent one that cannot be used: the whole list from
        // now on.
        delta_off_.store(true);
        download();
        return;
    }
    commit(std::move(next), false);
}

void ClientProductCache::refresh() {
    FetchMark mark;
    std::lock_guard fetch(fetch_mutex_);
    download();
}

void ClientProductCache::download() {
    const ProductSnapshot held = snapshot();
    Record reply = send_(Record{{"kind", kinds::PRODUCTS}});
    ProductSnapshot next;
    next.products = list_of(reply.contains("result") ? std::move(reply["result"]) : Record());
    next.version = version_of(reply, held.version);
    next.key = key_of(reply, held.key);
    commit(std::move(next), true);
}

bool ClientProductCache::refresh_products() {
    try {
        refresh();
        return true;
    } catch (const ServerUnavailable&) {
        return false;
    }
}

void ClientProductCache::take_list(const Record& products, int64_t ver, const std::string& key) {
    ProductList list;
    try {
        list = list_of(Record(products));
    } catch (const UnusableReply&) {
        return;  // not a list: the one held stays, and the next reply's version brings it
    }
    const ProductSnapshot held = snapshot();
    commit(ProductSnapshot{std::move(list), ver, key.empty() ? held.key : key}, false);
}

void ClientProductCache::commit(ProductSnapshot next, bool force_save) {
    replace(std::move(next));
    save(force_save);
}

bool ClientProductCache::load(const std::string& key) {
    const std::optional<int64_t> ver = key_version(key);
    if (key.empty() || !ver) return false;
    std::optional<ProductSnapshot> saved = read_saved(key);
    if (!saved) return false;
    saved->version = *ver;
    replace(std::move(*saved));
    return true;
}

void ClientProductCache::open(const std::string& key) {
    if (!load(key)) refresh();
}

bool ClientProductCache::load_offline() {
    std::optional<ProductSnapshot> saved = read_saved(std::nullopt);
    if (saved) replace(std::move(*saved));
    return saved.has_value();
}

std::optional<ProductSnapshot> ClientProductCache::read_saved(const std::optional<std::string>& key) {
    std::optional<std::string> path;
    try {
        path = cache_path();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!path) return std::nullopt;
    CacheRead read = read_product_cache(*path, key);
    if (read.outcome == CacheRead::Outcome::damaged) set_aside_product_cache(*path);
    if (read.outcome != CacheRead::Outcome::loaded) return std::nullopt;
    return ProductSnapshot{std::move(read.products), -1, std::move(read.key)};
}

std::optional<std::string> ClientProductCache::cache_path() const {
    std::optional<ProductCachePlace> place;
    {
        std::lock_guard lock(place_mutex_);
        place = place_;
    }
    if (!place) return std::nullopt;
    return product_cache_path(place->host, place->port, place->mode);
}

void ClientProductCache::move_to(ProductCachePlace to) {
    namespace fs = std::filesystem;
    wait_saved();
    std::optional<std::string> from, next;
    try {
        from = cache_path();
        {
            std::lock_guard lock(place_mutex_);
            place_ = std::move(to);
        }
        next = cache_path();
    } catch (const std::exception&) {
        return;  // no folder for the copy: the next save makes it
    }
    if (!from || !next || *from == *next) return;
    std::error_code ec;
    if (fs::is_regular_file(*from, ec) && !fs::exists(*next, ec)) fs::rename(*from, *next, ec);
}

void ClientProductCache::save(bool force) {
    const ProductSnapshot snap = snapshot();
    if (snap.key.empty()) return;
    {
        std::lock_guard lock(place_mutex_);
        if (!place_) return;
    }
    std::unique_lock lock(save_mutex_);
    const auto now = clock_();
    if (!force && last_save_ && now - *last_save_ < SAVE_EVERY) return;
    last_save_ = now;
    std::string path;
    try {
        path = *cache_path();
    } catch (const std::exception&) {
        // No folder for the copy: the list in memory is still whole, the file waits.
        return;
    }
    // A later list supersedes one that has not been written yet.
    pending_ = PendingSave{std::move(path), snap};
    if (!writer_.joinable()) writer_ = std::thread([this] { writer_loop(); });
    save_cv_.notify_all();
}

void ClientProductCache::writer_loop() {
    std::unique_lock lock(save_mutex_);
    for (;;) {
        save_cv_.wait(lock, [&] { return pending_ || stopping_; });
        if (!pending_) return;
        PendingSave job = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        lock.unlock();
        try {
            write_product_cache(job.path, job.snap.key, job.snap.products);
        } catch (...) {
            // The old file stays whole; the next save writes it again.
        }
        lock.lock();
        writing_ = false;
        save_cv_.notify_all();
    }
}

void ClientProductCache::wait_saved() {
    std::unique_lock lock(save_mutex_);
    save_cv_.wait(lock, [&] { return !pending_ && !writing_; });
}

}  // namespace varokan::net
