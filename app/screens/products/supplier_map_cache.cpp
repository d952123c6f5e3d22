/*
 * Answers a request for a store's supplier map from the single kept copy or by a fresh fetch,
 * which then replaces that copy together with the store's generation and the clock's time.
 */
#include "app/screens/products/supplier_map_cache.h"

#include <chrono>
#include <utility>

#include "net/client_store.h"
#include "store/store_interface.h"

namespace varokan::app {

SupplierMapCache::SupplierMapCache(Clock clock) : clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
}

Record SupplierMapCache::map_of(StoreInterface& store) {
    const bool remote = net::client_link(&store) != nullptr;
    // A map fetched at 100 s serves until just before 145 s.
    if (remote && kept_ && kept_->generation == store.generation() &&
        clock_() - kept_->fetched_at < KEEP_SECONDS)
        return kept_->map;
    // If this throws, the earlier kept copy stays as it was.
    Record map = store.product_suppliers();
    if (!map.is_object()) map = Record::object();
    put(store, map);
    return map;
}

void SupplierMapCache::put(const StoreInterface& store, Record map) {
    kept_ = Kept{store.generation(), clock_(), std::move(map)};
}

}  // namespace varokan::app
