/*
 * Builds a chat request, posts it and turns whatever comes back into one object record.
 * chat_exchange sends the body through bounded_post and hands the status and text of an answered
 * call to chat_reply_of, while an unanswered call or an exception ends as the offline error
 * record. Unread counts, whether from a reply or from stored text, go through one digit parser.
 * The functions share no state.
 */
#include "net/support_chat.h"


#include <cctype>

#include "net/bounded_post.h"
#include "net/maker_site.h"
#include "net/panel_ping.h"
#include "store/digest.h"
#include "store/text_fold.h"

namespace varokan::net {

Record chat_request(const Record& payload, const ChatCommon& common) {
    // A payload of another kind counts as empty, because assigning by key to an array or a number
    // would throw.
    Record r = payload.is_object() ? payload : Record::object();
    r["app"] = common.app;
    r["machine"] = common.machine;
    r["token"] = common.token;
    r["shop"] = cut_chars(common.shop, CHAT_SHOP_CHARS);
    return r;
}

Record chat_error(const std::string& text) {
    Record r = Record::object();
    r["error"] = text;
    return r;
}

namespace {

std::optional<Record> parsed(const std::string& body) {
    try {
        return panel_reply_of(body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

Record chat_reply_of(int status, const std::string& body) {
    if (status >= 200 && status < 300) {
        const std::optional<Record> r = parsed(body);
        if (!r) return chat_error(CHAT_OFFLINE);
        return r->is_object() ? *r : chat_error(CHAT_UNREADABLE);
    }
    if (status == 0) return chat_error(CHAT_OFFLINE);
    const std::optional<Record> r = parsed(body);
    // With status 503, a body of {"error": "busy"} gives "busy"; an HTML page, an array or an
    // empty "error" gives "Xəta 503".
    if (r && r->is_object()) {
        const auto it = r->find("error");
        if (it != r->end() && it->is_string() && !it->get<std::string>().empty())
            return chat_error(it->get<std::string>());
    }
    return chat_error("Xəta " + std::to_string(status));
}

Record chat_exchange(const Record& request, const std::string& agent, int timeout_s) {
    try {
        const BoundedReply r =
            bounded_post(CHAT_URL(), panel_ping_body(request), agent, timeout_s, CHAT_REPLY_MAX);
        if (r.outcome != BoundedReply::Outcome::Answered) return chat_error(CHAT_OFFLINE);
        return chat_reply_of(r.status, r.body);
    } catch (const std::exception&) {
        return chat_error(CHAT_OFFLINE);
    }
}

std::string new_chat_token() { return base64url_encode(random_bytes(32)); }

namespace {

// A whole number in decimal digits with an optional sign and blanks around it.
std::optional<int64_t> whole_of_text(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    std::size_t i = b;
    if (i < e && (s[i] == '+' || s[i] == '-')) ++i;
    // Blank text and a lone sign end here. At most 18 digits pass, leading zeros included, so the
    // value fits int64_t and stoll cannot throw for range.
    if (i == e || e - i > 18) return std::nullopt;
    for (std::size_t k = i; k < e; ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return std::nullopt;
    const int64_t v = std::stoll(s.substr(i, e - i));
    // The digits were converted without their sign, which still stands at b: " -12 " gives 12,
    // then -12.
    return s[b] == '-' ? -v : v;
}

}  // namespace

std::optional<int64_t> chat_unread_value(const Record& unread) {
    if (unread.is_number_integer()) return unread.get<int64_t>();
    if (unread.is_number_float()) {
        const double d = unread.get<double>();
        // The negated form also refuses NaN, which fails both comparisons. The bounds lie just
        // inside the int64_t range, beyond which the cast is undefined; 3.9 passes and becomes 3.
        if (!(d > -9.2e18 && d < 9.2e18)) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (unread.is_string()) return whole_of_text(unread.get<std::string>());
    return std::nullopt;
}

int64_t chat_unread_of(const std::string& stored) {
    const std::optional<int64_t> v = whole_of_text(stored);
    return v && *v > 0 ? *v : 0;
}

}  // namespace varokan::net
