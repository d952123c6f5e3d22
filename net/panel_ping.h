// The maker panel's ping: what this computer reports to the maker's site (the computer code,
// the edition and its version, the shop's name, the number of active users) and the one
// exchange that brings back the offer, the release, the news, the debt and the chat count.
//
// The exchange is bounded: 15 s on connecting and on each wait for data, and at most
// PANEL_REPLY_MAX bytes of reply; anything longer counts as a failed exchange.
//
// Threads: `panel_ping_payload` on the window thread (it reads the store); the rest on any
// thread, `panel_ping_exchange` on a worker only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {
class DataStore;
}

namespace varokan::net {

inline constexpr std::size_t PANEL_REPLY_MAX = 1u << 20;
inline constexpr int PANEL_PING_TIMEOUT_S = 15;
inline constexpr std::size_t PANEL_SHOP_CHARS = 150;

// {machine, app, version, shop, users} of `store`, in this order. Raises on a database error.
Record panel_ping_payload(DataStore& store);

// The payload as the request body: ", " and ": " between parts, every character outside
// ASCII written as a \uXXXX escape (a pair of them above U+FFFF).
std::string panel_ping_body(const Record& payload);

// The reply of a successful exchange from its bytes: a leading UTF-8 byte-order mark
// dropped, then JSON. Raises on bytes that are not UTF-8 or not JSON.
Record panel_reply_of(const std::string& bytes);

// One POST of `body` to PANEL_PING_URL with `agent` as User-Agent; the parsed reply of a
// 2xx answer, none after any failure (no connection, certificate, time or size limit,
// another status, a body that is not JSON).
std::optional<Record> panel_ping_exchange(const std::string& body, const std::string& agent);

}  // namespace varokan::net
