/*
 * Builds the ping's payload from the store, turns it into a pure ASCII body, posts it and parses
 * the reply. The payload needs the store, while the later steps work on plain values alone, so
 * they can run on another thread. Failures of the exchange that are standard exceptions end as an
 * empty result.
 */
#include "net/panel_ping.h"


#include "net/client_link.h"
#include "net/bounded_post.h"
#include "net/maker_site.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/json_text.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

// The code point of the UTF-8 sequence starting at `i` (advanced past it). The text comes
// from json_line, which writes valid UTF-8 only.
uint32_t next_code_point(const std::string& s, std::size_t& i) {
    // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For C9 99,
    // extra is 1, C9 & 1F gives 9, and 9 shifted by 6 joined with 19 gives U+0259. Call it only on
    // a byte of 0x80 or above.
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    return cp;
}

void append_escape(std::string& out, uint32_t unit) {
    static const char* HEX = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(unit >> shift) & 0xF];
}

}  // namespace

Record panel_ping_payload(DataStore& store) {
    const std::string mode = store.mode();
    const Record shop = store.conn().scalar("SELECT value FROM meta WHERE key = 'business_name'");
    const Record users = store.conn().scalar("SELECT COUNT(*) FROM users WHERE active = 1");
    Record p = Record::object();
    p["machine"] = machine_id();
    p["app"] = mode;
    p["version"] = app_version(mode);
    // A shop name that is not text is sent as an empty string, and below a count that is not a
    // number as 0.
    p["shop"] = cut_chars(shop.is_string() ? shop.get<std::string>() : std::string(), PANEL_SHOP_CHARS);
    p["users"] = users.is_number() ? users.get<int64_t>() : 0;
    return p;
}

std::string panel_ping_body(const Record& payload) {
    const std::string text = json_line(payload);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i++];
            continue;
        }
        uint32_t cp = next_code_point(text, i);
        if (cp > 0xFFFF) {
            // Four hex digits cannot hold such a code point, so it is split into a surrogate pair:
            // U+1F600 leaves F600, which gives D83D and DE00.
            cp -= 0x10000;
            append_escape(out, 0xD800 + (cp >> 10));
            append_escape(out, 0xDC00 + (cp & 0x3FF));
        } else {
            append_escape(out, cp);
        }
    }
    return out;
}

Record panel_reply_of(const std::string& bytes) {
    static const std::string BOM = "\xEF\xBB\xBF";
    // Searching backwards from position 0 can match only at the very start, so a mark further in
    // is left alone.
    const std::size_t from = bytes.rfind(BOM, 0) == 0 ? BOM.size() : 0;
    return Record::parse(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
}

std::optional<Record> panel_ping_exchange(const std::string& body, const std::string& agent) {
    try {
        const BoundedReply r = bounded_post(PANEL_PING_URL(), body, agent, PANEL_PING_TIMEOUT_S, PANEL_REPLY_MAX);
        if (r.outcome != BoundedReply::Outcome::Answered || r.status < 200 || r.status >= 300)
            return std::nullopt;
        return panel_reply_of(r.body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace varokan::net
