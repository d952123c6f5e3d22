// The in-memory list of active products: reading it from the products table, refreshing a
// few rows after a sale, finding a product by id, and the change history that LAN tills
// fetch instead of the whole list. Also the plain reads of product rows.
//
// The cache owns no connection: each read is given the database it reads from. It lives on
// the thread of that connection.
//
// Threads: `version` may be read on any thread (the LAN server's heartbeat answers read it);
// everything else on the connection's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "store/database.h"
#include "store/product_folds.h"
#include "store/record.h"

namespace varokan {

using ProductList = std::shared_ptr<const Records>;

class ProductCache {
  public:
    // How many versions of change history are kept.
    static constexpr int PDELTA_KEEP = 300;

    ProductCache();

    // The active products in table order (an immutable list: a reader may keep it).
    ProductList list() const { return list_; }
    // The search texts of `list()`, folded, position for position; kept in step with it.
    ProductFoldList folds() const { return folds_; }
    // Counts the reloads; a LAN till asks for the changes since the version it holds.
    int64_t version() const { return version_; }

    // Batch mode: reloads are skipped while it is set.
    bool bulk = false;

    // Reads the active products anew, repairing a warehouse part that breaks the rule
    // 0 <= wh_stock <= max(stock, 0) first, and notes what changed in the history.
    void reload(Database& db);
    // Refreshes only the given products after this store changed them (a sale's stock):
    // the same list, version and change history as a full reload would give when nothing
    // else changed the table meanwhile. Falls back to the full reload when it cannot tell.
    void reload_of(Database& db, const Texts& ids);

    // The active product with that id, or null. The pointer holds until the next reload.
    const Record* by_id(const std::string& pid) const;

    // What `product_delta` answers a till holding version `since`: {"ver", "delta",
    // "removed"} when the history covers it, else {"ver", "full"}.
    Record delta(const Record& since) const;

    // Notes as the current version what changed between the rows the last reload read and
    // `rows` (product rows in table order).
    void note_delta(const Records& rows);

  private:
    struct DeltaEntry {
        Texts changed;
        Texts removed;
    };
    using Index = std::unordered_map<std::string, size_t>;
    using Fingerprints = std::unordered_map<std::string, uint64_t>;

    void note_changes(const Texts& ids, const std::vector<uint64_t>& fingerprints,
                      const Index& current) noexcept;
    void drop_history() noexcept;
    // Folds anew the products at `positions` of the list whose name or codes changed.
    void refold_at(const std::vector<size_t>& positions);

    ProductList list_;
    std::shared_ptr<ProductFolds> folds_;
    std::shared_ptr<const Index> index_;
    // Read by the LAN server's heartbeat answers off the window thread, so atomic.
    std::atomic<int64_t> version_{0};
    // Fingerprint of every product row the last reload read.
    std::optional<Fingerprints> fingerprints_;
    std::map<int64_t, DeltaEntry> history_;
};

// Product rows of a query, in the order the database gives them, each a record of the
// row's columns in column order.
Records read_product_records(Database& db, const std::string& sql);

}  // namespace varokan
