// The phones paired with this shop, the users' phone PINs and the two phone rights. The
// device list lives in meta "mobile_devices" (each phone's key only as its SHA-256 digest),
// a PIN under "mpin:" + login name as salt "$" PBKDF2 hash. These run only on the computer
// that holds the database: the phone till server calls them on the window thread; none of
// them is reachable by a LAN client, so a forged user or an unlimited PIN guess cannot come
// from there.
//
// Threads: window thread only (they use the store).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan {

class StoreInterface;

// The stored device records in pairing order (with "hash"); an unreadable value is empty.
Records mobile_devices(StoreInterface& store);
// The same records without their key digests: what a screen or a reply may show.
Records mobile_devices_shown(StoreInterface& store);
// Pairs a new phone: its record (without "hash") and its key, returned this once.
std::pair<Record, std::string> mobile_add_device(StoreInterface& store, const Record& info);
// The device whose key this is (without "hash"), compared in constant time.
std::optional<Record> mobile_check_device(StoreInterface& store, const std::string& key);
// Records a PIN login on device `dev_id` by `user` (a full name).
void mobile_touch_device(StoreInterface& store, const std::string& dev_id, const std::string& user);
// Removes the device; true when one was removed (audited). Whoever asked for it (a screen
// here or a LAN client's call), the watchers below hear of it, so a running phone till ends
// that phone's sessions at once.
bool mobile_remove_device(StoreInterface& store, const std::string& dev_id);
// Watching removals: `watch` is called with the removed device's id; the id given back ends
// the watch. Any thread.
int watch_device_removals(std::function<void(const std::string&)> watch);
void end_device_removal_watch(int id);
// Renames a device; the message when the name is blank or another device's.
std::optional<std::string> mobile_rename_device(StoreInterface& store, const std::string& dev_id,
                                                const Record& name);

// Sets (4 to 6 digits) or clears (empty) a user's phone PIN; the message when refused.
std::optional<std::string> set_mobile_pin(StoreInterface& store, const std::string& username,
                                          const Record& pin);
bool mobile_pin_set(StoreInterface& store, const std::string& username);
// The phone user record {username, full_name, role} of an active user whose PIN this is;
// nothing otherwise, with no reason given. Counts nothing: the phone till server limits tries.
std::optional<Record> mobile_login(StoreInterface& store, const std::string& username,
                                   const std::string& pin);
// The phone user record {username, full_name, role} of the active user `username`, read
// afresh from the users list; nothing for an unknown or inactive user.
std::optional<Record> mobile_active_user(StoreInterface& store, const std::string& username);
// The active users who have a PIN, in the users list's order, as phone user records.
Records mobile_users(StoreInterface& store);
// May change prices from a phone: Admin or service login, or the "product_edit" right.
bool mobile_can_price(StoreInterface& store, const std::string& username);
// May receive goods and count stock from a phone.
bool mobile_can_receive(StoreInterface& store, const std::string& username);

}  // namespace varokan
