// The sealing of everything that passes the relay between the shop and one paired phone:
// AES-256-GCM under keys drawn by HKDF-SHA256 from that phone's own 32-byte key, one key for
// each direction, the shop's relay identifier and the direction bound in as associated data.
// The relay carries sealed boxes only; a box changed on the way, sealed for another shop,
// another direction or under another phone's key does not open.
//
// A box is base64 of the 12-byte nonce (random for every box), the cipher text and the
// 16-byte tag.
//
// Threads: any thread; no shared state.
#pragma once

#include <optional>
#include <string>

namespace varokan::net::vrbridge {

// From the phone to the shop, and from the shop to the phone.
inline constexpr const char* UPWARD = "up";
inline constexpr const char* DOWNWARD = "down";
inline constexpr size_t PHONE_KEY_BYTES = 32;

// The box of `clear` under `phone_key` for `shop` in `direction`. std::invalid_argument for
// a key that is not 32 bytes; RandomSourceError when no nonce can be drawn.
std::string seal_box(const std::string& phone_key, const std::string& shop,
                 const std::string& direction, const std::string& clear);
// The clear text of a box, or nothing when it does not open.
std::optional<std::string> open_box(const std::string& phone_key, const std::string& shop,
                                const std::string& direction, const std::string& box);

}  // namespace varokan::net::vrbridge
