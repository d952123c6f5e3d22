// The product-to-supplier map of the goods screen, kept between its builds on a LAN client:
// there each fetch crosses the network, so a map fetched less than KEEP_SECONDS ago from the
// same store object (told by its generation, never by its address, which a new store may
// take) is used again. On a computer with its own database the map is fetched every time.
// Window thread only; it lives as long as the window (in its screen memory, app/shell/screen_memory.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class SupplierMapCache {
  public:
    static constexpr double KEEP_SECONDS = 45;
    // Seconds of a clock that never goes back; the steady clock when not given.
    using Clock = std::function<double()>;

    explicit SupplierMapCache(Clock clock = {});

    // The map of `store` (product id -> supplier names), fetched unless the kept one may be
    // used; a fetch's failure reaches the caller and keeps nothing.
    Record map_of(StoreInterface& store);
    // A map fetched elsewhere for `store` (a bulk supplier change) replaces the kept one.
    void put(const StoreInterface& store, Record map);

  private:
    struct Kept {
        uint64_t generation = 0;
        double fetched_at = 0;
        Record map;
    };
    Clock clock_;
    std::optional<Kept> kept_;
};

}  // namespace varokan::app
