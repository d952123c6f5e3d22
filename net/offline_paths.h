// What a LAN client does with a store operation while its server cannot be reached, and what
// it keeps of the server's answers while it can. The client store sends every operation to
// the server first; only when the server is unreachable (ServerUnavailable) does the
// operation's offline path run, with the same arguments and giving a result of the same
// shape. After every answer the server gave, the operation's answer hook may keep what the
// till will need offline (a read in the read cache, a sale in the journal, a login's
// verifier). An operation without an offline path stays unavailable while offline.
//
// Threads: a path and an answer hook run on the thread of the store call they serve (the window
// thread, for a till); the table is made once, on first use, and only read after.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "net/offline_box.h"
#include "store/product_codes.h"
#include "store/record.h"
#include "store/store_interface.h"

namespace varokan::net {

// One operation as the server would receive it.
struct OfflineCall {
    std::string name;
    Record args;    // positional arguments, a list
    Record kwargs;  // named arguments, a record
};

// What the client store gives its offline paths.
class OfflineSide {
  public:
    virtual ~OfflineSide() = default;
    virtual OfflineBox& box() = 0;
    // The product list in use, and its replacement after a local change (the lowered stock
    // of an offline sale); the replacement is swapped in whole.
    virtual ProductList products() const = 0;
    virtual void replace_products(ProductList list) = 0;
    // The server's last answer to that read, kept by the read cache; null when never read.
    virtual Record cached_read(const std::string& name, const Record& args, const Record& kwargs) = 0;
    // The same, telling a kept empty answer (a setting the server does not hold) from a read
    // never made: nothing only for the latter.
    virtual std::optional<Record> kept_read(const std::string& name, const Record& args,
                                            const Record& kwargs) {
        Record v = cached_read(name, args, kwargs);
        if (v.is_null()) return std::nullopt;
        return v;
    }
    // Replaces the kept answer of that read (no named arguments), so that later reads see a
    // change made offline (a shift opened or closed here); kept only where there is a cache.
    virtual void set_cached_read(const std::string& name, const Record& args, const Record& value) {
        (void)name, (void)args, (void)value;
    }
    // The user logged in on this computer (login name; empty before a login).
    virtual std::string user_name() const = 0;
    // The code tables of the product list in use; a side that keeps none builds them anew.
    virtual std::shared_ptr<const ProductCodes> product_codes() {
        return std::make_shared<const ProductCodes>(products());
    }
};

using OfflinePath = std::function<Record(OfflineSide&, const OfflineCall&)>;
using AnswerHook = std::function<void(OfflineSide&, const OfflineCall&, const Record& result)>;
// Fills in, before the first send, what the till makes itself (a sale's id and time), so that
// the server and the offline path see the same call and a repeat of it is harmless.
using CallPrep = std::function<void(OfflineCall&)>;

struct OfflinePaths {
    std::map<std::string, OfflinePath> offline;  // operation name -> its offline form
    std::map<std::string, AnswerHook> answered;  // operation name -> what to keep of an answer
    std::map<std::string, CallPrep> prepare;     // operation name -> ids and times made here
    std::map<std::string, double> time_limit;    // operation name -> seconds of its online try
};

// Each subject adds its operations' forms.
void add_offline_sale_paths(OfflinePaths& paths);    // the sale, its journal, the read cache
void add_offline_shift_paths(OfflinePaths& paths);   // the local shift and its X/Z figures
void add_offline_login_paths(OfflinePaths& paths);   // logging in with kept verifiers
void add_offline_return_paths(OfflinePaths& paths);  // refunds and partial returns
void add_offline_code_paths(OfflinePaths& paths);    // the till codes and the Admin card
void add_offline_till_read_paths(OfflinePaths& paths);  // the sale screen's reads never kept
void add_offline_local_paths(OfflinePaths& paths);   // bonuses and code look-ups made here

// The product list of a till opened without its server, brought up to what its queued
// sales, refunds and returns did to it (offline_reopen.cpp).
void apply_queued_stock(OfflineSide& side);

// Every offline form of the client store.
const OfflinePaths& offline_paths();

}  // namespace varokan::net
