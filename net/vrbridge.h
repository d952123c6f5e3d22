// The store side of the phone app link through the maker's relay: the paired phones and
// their keys, the stock counts that phones sent and that wait for an administrator, and the
// inventory document made from the chosen counts.
//
// What is kept in `meta`:
// - "mb_devs": device id -> {user (login name the phone works as), name, at};
// - "mb_keys": device id -> the phone's own 32-byte key in base64 (sealing both ways);
// - "mb_relay": the shop's identifier and token at the relay;
// - "mb_counts": the waiting counts; "mb_cids": the count ids already handled (kept apart
//   from the waiting list, so a count sent again after its approval adds nothing);
// - "mb_url": the relay's address (empty: the maker's); "mb_on": "1" runs the bridge.
// The first three are secrets: no LAN caller reads them and none is ever logged.
//
// Threads: window thread (they use the store).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net::vrbridge {

inline constexpr const char* ON_KEY = "mb_on";
inline constexpr const char* DEVS_KEY = "mb_devs";
inline constexpr const char* KEYS_KEY = "mb_keys";
inline constexpr const char* RELAY_KEY = "mb_relay";
inline constexpr const char* COUNTS_KEY = "mb_counts";
inline constexpr const char* CIDS_KEY = "mb_cids";
inline constexpr const char* URL_KEY = "mb_url";

// The most counts that wait; a phone's further count is refused until some are approved.
inline constexpr size_t COUNTS_MAX = 200;
// The most handled count ids kept.
inline constexpr size_t CIDS_KEPT = 5000;
inline constexpr const char* COUNTS_FULL =
    "Sayım siyahısı doludur — Admin gözləyən sayımları təsdiq etsin, sonra yenidən göndərin";

// Now in seconds since 1970 (the store's clock, which tests may pin).
double bridge_seconds();

// The paired phones by device id, in stored order; empty when unset, unreadable or not a map.
Record devices(StoreInterface& store);
// The waiting counts; empty when unset, unreadable or not a list.
Records counts(StoreInterface& store);
// Replaces the waiting counts.
void set_counts(StoreInterface& store, const Records& list);

// One product of the chosen counts: what was counted of it added up (to 3 decimals after
// each addition), and that total moved on by the product's stock moves recorded since the
// latest of its counts, never below 0: the stock an approval sets.
struct CountedProduct {
    std::string pid;
    double counted = 0;
    double now = 0;
};
// The waiting counts whose `cid` is in `cids` merged per product, in the order each product
// first appears (oldest count first), with the sorted distinct zones; the chosen counts and
// those left are the waiting list split in stored order.
struct CountPlan {
    std::vector<CountedProduct> products;
    std::vector<std::string> zones;
    Records chosen, kept;
};
CountPlan plan_counts(StoreInterface& store, const Texts& cids);

// One inventory document from the waiting counts whose `cid` is in `cids`, their lines
// added up per product; recorded under `user` (full name) and `username`. Each product's
// count is moved on by the product's stock moves since the latest of its counts, so a sale
// made after the count is not undone. The chosen counts leave the waiting list; the new
// document's id, or nothing when no product differs. "Sayım seçilməyib" when none is chosen.
std::optional<std::string> apply_counts(StoreInterface& store, const Texts& cids,
                                        const std::string& user, const std::string& username);

// A stock count a phone sent ({cid, zone, items: [{id, n}]}) from device `dev` for the
// phone user `user` ({username, full_name}): stored at the end of the waiting list. True
// when stored, false when its cid was handled before (nothing changes). Refused when the
// user may not count, when nothing in it names an active product, and when the list is full.
bool store_count(StoreInterface& store, const std::string& dev, const Record& user,
                 const Record& msg);

// The phone's key (32 bytes), or nothing for a device that is not paired.
std::optional<std::string> device_key(StoreInterface& store, const std::string& dev);
// Pairs device `dev` to the login `username` under its own key.
void bind_device(StoreInterface& store, const std::string& dev, const std::string& username,
                 const std::string& name, const std::string& key);
// Forgets the device and its key; true when it was paired.
bool forget_device(StoreInterface& store, const std::string& dev);

// The shop at the relay: {shop, token}; empty texts when not registered yet.
struct RelayLogin {
    std::string shop, token;
    bool empty() const { return shop.empty() || token.empty(); }
};
RelayLogin relay_login(StoreInterface& store);
void set_relay_login(StoreInterface& store, const RelayLogin& login);

}  // namespace varokan::net::vrbridge
