// The support chat's exchange with the maker's chat service (CHAT_URL): the request body
// with the fields every request carries, one POST with its time and size limits, and the
// reply as the callers read it, always an object (an error record {"error": text} for every
// failure, never an exception).
//
// Threads: `chat_request` on the window thread (the caller reads the store first); the
// exchange on a worker only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::net {

inline constexpr int CHAT_TIMEOUT_S = 25;
inline constexpr std::size_t CHAT_REPLY_MAX = 8u << 20;
inline constexpr std::size_t CHAT_SHOP_CHARS = 150;
inline constexpr std::size_t CHAT_AUTHOR_CHARS = 80;
inline constexpr std::size_t CHAT_TOKEN_MIN = 32;

inline constexpr const char* CHAT_OFFLINE =
    "İnternet yoxdur və ya sayt cavab vermir — bir az sonra yenidən yoxlayın.";
inline constexpr const char* CHAT_UNREADABLE = "Cavab oxunmadı";
inline constexpr const char* CHAT_DEMO = "Demo rejimdə yazışma işləmir — öz bazanızda yazın.";

// The fields every chat request carries besides the caller's own.
struct ChatCommon {
    std::string app, machine, token, shop;
};

// The caller's fields in their order, then app, machine, token and shop (a caller's field of
// one of those names keeps its place and takes the common value); the shop cut to its first
// 150 characters.
Record chat_request(const Record& payload, const ChatCommon& common);

// {"error": text}.
Record chat_error(const std::string& text);

// The reply record of one exchange's outcome: `status` 0 when there was no answer at all.
// A 2xx body that is JSON but no object gives CHAT_UNREADABLE; one that is no JSON gives
// CHAT_OFFLINE; another status gives the body's own non-empty "error" or "Xəta <status>".
Record chat_reply_of(int status, const std::string& body);

// One POST of `request` (as pure-ASCII JSON) to CHAT_URL with `agent` as User-Agent.
Record chat_exchange(const Record& request, const std::string& agent, int timeout_s = CHAT_TIMEOUT_S);

// A fresh chat token: 32 random bytes in URL-safe Base64 without padding (43 characters).
std::string new_chat_token();

// The stored unread count as a whole number not below 0; 0 for an empty or unreadable text.
int64_t chat_unread_of(const std::string& stored);

// The count a reply's "unread" gives: a JSON number with its fraction dropped, or a text of
// decimal digits with an optional sign and blanks around; none for anything else.
std::optional<int64_t> chat_unread_value(const Record& unread);

}  // namespace varokan::net
