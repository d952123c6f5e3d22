// The shop's other stores that this computer asks for stock itself, as its network file
// keeps them under "branch_peers": each entry is {name, host, port}. What proves this
// computer to a store is not kept in the entry: the entry is added after a pairing with
// that store's join code, and the pairing (the pinned certificate and the device token,
// the token sealed) is kept with this computer's other pairings (network_pairings.h), by
// "host:port". The join code itself is never kept.
//
// Threads: any thread (each change is one read-modify-write of the network file).
#pragma once

#include <cstddef>
#include <string>

#include "store/record.h"

namespace varokan::net {

class PairingBook;

// The most other stores one list holds (the shop's stores less this one).
constexpr size_t MAX_BRANCH_PEERS = 4;
// The longest name kept for a store (in characters).
constexpr size_t BRANCH_NAME_MAX = 40;

// The entries of `cfg`'s "branch_peers" that name a host, as copies, in file order; an
// empty list when the key is missing or holds no list.
Records branch_peer_entries(const Record& cfg);

// `peers` ready to ask: each a copy with "token" (the device token) and "fingerprint" of
// this computer's pairing with that store; a store without a pairing gets "err" instead
// and is not asked. A token found in an entry itself is dropped: only a pairing counts.
Record peers_with_pairings(const Records& peers, const PairingBook& book);

// What a change of the list did: "" when it was written, else why not (for the user).
// Whether `entry` names the server at `host`:`port` (no port: DEFAULT_PORT).
bool same_server(const Record& entry, const std::string& host, int port);

// Adds `name` (cut to BRANCH_NAME_MAX) at `host`:`port` at the end of the list, in place
// of an entry of the same server. Refused when the list is full, and when the network file
// exists but cannot be read as settings (writing over it would lose the rest).
std::string add_branch_peer(const std::string& name, const std::string& host, int port);
// Removes the entry at `index` when the list still has one there.
std::string remove_branch_peer(size_t index);

// The refusal of a change over a damaged network file.
extern const char* const DAMAGED_NETWORK_FILE;
// The full-list refusal ("Ən çox 4 filial").
std::string branch_list_full_text();
// Whether the network file can be read as settings (a missing file can).
bool network_file_readable();

}  // namespace varokan::net
