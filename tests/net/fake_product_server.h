// A product list that answers "products" and "pdelta" requests as a shop server does, kept
// in memory for the product cache and heartbeat tests: each change is a new version, and a
// delta is worked out against the list of the asked version. Tests may fail or hold any
// request kind on its way.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "net/client_product_cache.h"
#include "store/record.h"

namespace varokan::testing {

class FakeProductServer {
  public:
    FakeProductServer();

    // A new version of the list.
    void set(Records list);
    // A new run of the server: another epoch and the versions counted from 1 again.
    void restart(Records list);
    std::string key() const;
    int64_t version() const;
    // The kinds asked so far, in order.
    Texts kinds() const;

    // Called with each request's kind once its answer is made, before it is given back
    // (it may throw or wait).
    std::function<void(const std::string& kind)> before;

    net::LanSend sender();
    Record answer(const Record& request);

  private:
    Record delta_since(int64_t since) const;

    mutable std::mutex mutex_;
    std::string epoch_ = "1a2b3c4d";
    int64_t ver_ = 0;
    std::map<int64_t, Records> history_;
    Texts kinds_;
};

// A product record with an id, a name and a price.
Record item(const std::string& id, const std::string& name, double price = 1.0);
// The ids of a list, in order.
Texts ids_of(const Records& list);

}  // namespace varokan::testing
