// The interface every screen calls: the store's attributes and its public operations,
// made from the operation list. The database store implements it; the LAN client
// proxies implement it by forwarding.
//
// Threads: as the implementation: the database store on the window thread only; a LAN client
// store's operations wait on the calling thread up to their time limits (net/remote_store.h).
// `generation` may be read on any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "store/op_macros.h"
#include "store/operations.h"
#include "store/record.h"
#include "store/wire.h"

namespace varokan {

using ProductList = std::shared_ptr<const Records>;
struct ProductFolds;  // store/product_folds.h
using ProductFoldList = std::shared_ptr<const ProductFolds>;

namespace ops {
struct OpSpec;
}

class StoreInterface {
  public:
    virtual ~StoreInterface() = default;

    // Attributes a LAN client may read by name.
    virtual std::string mode() const = 0;
    virtual std::string product_type() const = 0;
    virtual bool db_ok() const = 0;
    virtual Record import_report() const = 0;

    // What kind of store this is, answered by the store object itself (a LAN client store
    // never asks its server): a database of this computer, and the demo shop's sample
    // database (a database of this computer too).
    virtual bool is_local() const { return false; }
    virtual bool is_demo() const { return false; }
    // The database file of this computer that a worker thread may open a read-only
    // connection of its own to (for a long read that must not hold up the window thread);
    // empty for a store without one.
    virtual std::string reader_path() const { return ""; }
    // A database of this computer reads its product list again when another connection
    // wrote to it since the last look (one version query); a store that follows changes
    // its own way (the LAN client store pulls them from its server) does nothing here.
    virtual void reload_if_changed() {}
    // An operation of the edition's own list (the restaurant's) that the LAN server runs on
    // this store besides the common ones; null when the store has no such operation.
    virtual const ops::OpSpec* edition_operation(const std::string&) const { return nullptr; }

    // The active products (an immutable list: a reader may keep it) and its version.
    virtual ProductList products() const = 0;
    virtual int64_t products_ver() const = 0;
    // The search texts of `products()` folded once, position for position, made for that
    // list (ProductFolds::fit tells); null when the store keeps none.
    virtual ProductFoldList product_folds() const { return nullptr; }

    // A number no other store object of this run has had, not even one made later at the
    // same address: what a cache kept "for the same store" compares.
    uint64_t generation() const { return generation_; }

#define VR_IFACE_OP(ret, name, acc, ...) virtual ret name(VR_PARAM_DECLS(__VA_ARGS__)) = 0;
#define VR_IFACE_SOP(...)
    VAROKAN_STORE_OPERATIONS(VR_IFACE_OP, VR_IFACE_SOP)
#undef VR_IFACE_OP
#undef VR_IFACE_SOP

  private:
    static uint64_t next_generation() {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }
    uint64_t generation_ = next_generation();
};

}  // namespace varokan
