// A LAN client's copy of its server's product list: the list, its version and the server's
// product key, swapped as one whole; brought up to date from the server's replies (every
// reply names the server's version and key) by one synchronisation at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "store/product_cache.h"
#include "store/record.h"

namespace varokan::net {

// Sends one request record to the server and gives its reply record; raises the server's
// error, or ServerUnavailable when the server cannot be reached in its time limit.
using LanSend = std::function<Record(const Record& request)>;

// One consistent state of the cache: readers take it whole.
struct ProductSnapshot {
    ProductList products = std::make_shared<const Records>();
    int64_t version = -1;  // -1: not known yet
    std::string key;       // the server's product key, "" when it sent none
};

class ClientProductCache {
  public:
    explicit ClientProductCache(LanSend send);
    virtual ~ClientProductCache() = default;

    // The current list, version and key together.
    ProductSnapshot snapshot() const;

    // After a reply naming the server's version `ver` and key `key`: brings the list up to
    // date when they differ from what is held. Only one synchronisation runs at a time; a
    // call while one runs returns at once. A failed synchronisation keeps the old list.
    virtual void on_reply(int64_t ver, const std::string& key);

    // Replaces the whole state (an offline opening from a saved copy, a test).
    void replace(ProductSnapshot snap);

  protected:
    LanSend send_;

  private:
    mutable std::mutex mutex_;
    ProductSnapshot snap_;
    std::mutex sync_mutex_;
};

}  // namespace varokan::net
