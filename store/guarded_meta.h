// Meta keys a LAN caller who is not an administrator may not reach through `get_meta` and
// `set_meta`: the keys that hold secrets or the state of a lock (neither read nor
// written), and the keys of rights and protections that only administrators change
// (read freely, written by administrators only). The store's own operations keep these
// keys; the dispatcher checks a caller against them.
//
// Threads: any thread; fixed key sets.
#pragma once

#include <string>

namespace varokan {

// Wrong passwords per login name and the locks they set (a JSON map).
inline constexpr const char* LOGIN_LOCKS_KEY = "login_locks";
// Digest of the Admin card number, which opens every till code.
inline constexpr const char* ADMIN_CARD_KEY = "return_card_hash";
// The number of a new Admin card: 12 decimal digits from the strong random source. It is
// kept nowhere; `set_admin_card` stores its digest once the card has been printed.
std::string new_admin_card_number();

// The keys of one till code kind ("return", "cartdel", "credit"): the code's digest, the
// count of wrong tries in a row, and the time the kind's lock ends.
std::string code_hash_key(const std::string& kind);
std::string code_fail_count_key(const std::string& kind);
std::string code_lock_until_key(const std::string& kind);

// Does the key hold a secret or the state of a lock? The login locks, the Admin card,
// every till code kind's keys (told by their endings, so a kind added later counts too),
// the phone PINs ("mpin:" and a login name), and the shop's join code and access
// tokens and passwords of neighbouring services, and every key of the branch network ("br_").
bool is_secret_meta_key(const std::string& key);

// May only an administrator write the key? The secret keys, and the keys of the extra
// rights, the custom roles, the technician's switches, the paired phones, the backups'
// encryption mark and the schema version, and the settings that loosen a till's rules
// (returns without a code, discount limits, credit, negative stock and the like), and the
// shop's look and form settings (is_shop_look_meta_key).
bool is_admin_written_meta_key(const std::string& key);

// Is the key one of the shop-wide look and form settings that the settings window writes
// (the colour design, cart and grid colours, product pictures, the dashboard's "dash_"
// switches, the product form's "pf_" switches, the percent columns, the extra buttons of
// the goods screens, the shop logo)? Administrators alone write these too.
bool is_shop_look_meta_key(const std::string& key);

// Is the key kept only on the computer that holds the database, out of reach of every LAN
// caller, administrators too? The phone bridge's paired phones, the phones' own keys and the
// shop's login at the phone relay: only the bridge running there uses them.
bool is_server_only_meta_key(const std::string& key);

}  // namespace varokan
