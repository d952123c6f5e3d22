/*
 * Sends a summary as gzipped JSON in a signed request and reports the outcome as a flag and a
 * message. cabinet_send and bonus_send share send_summary, which throws when the request fails or
 * the site refuses it. Both catch std::exception and turn it into a false result, so callers test
 * the flag instead of catching such errors.
 */
#include "net/maker_uploads.h"

#include "net/client_link.h"
#include "net/lan_wire.h"
#include "net/maker_site.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

// The key is tested first because reading a missing key of a const record is undefined; a missing
// or non-list value counts as 0.
std::size_t list_size(const Record& payload, const char* key) {
    if (!payload.is_object() || !payload.contains(key) || !payload[key].is_array()) return 0;
    return payload[key].size();
}

// One summary sent: the accepted reply, or an exception for the caller's message.
Record send_summary(const char* op, const std::string& url, const Record& payload,
                    const std::string& app, const std::string& shop, const std::string& machine) {
    CloudRequest r;
    r.op = op;
    r.machine = machine.empty() ? machine_id() : machine;
    r.app = app;
    // Letters outside ASCII as they are; a text that is not UTF-8 is written with
    // replacement characters rather than failing.
    r.body = gzip_compress(payload.dump(-1, ' ', false, Record::error_handler_t::replace), 6);
    r.shop = cut_chars(shop, 100);
    r.timeout_s = 40;
    r.url = url;
    return cloud_json(cloud_send(r));
}

// A time-out reads "Timeout: " and the error's text, cut to 300 characters.
std::pair<bool, std::string> failure(const std::exception& e) {
    return {false, cut_chars(error_kind(e) + ": " + e.what(), 300)};
}

}  // namespace

std::pair<bool, std::string> cabinet_send(const Record& payload, const std::string& app,
                                          const std::string& shop, const std::string& machine) {
    try {
        send_summary("stats", CABINET_URL(), payload, app, shop, machine);
        // The count comes from the payload sent, not from the reply.
        return {true, std::to_string(list_size(payload, "days")) + " gün göndərildi"};
    } catch (const std::exception& e) {
        return failure(e);
    }
}

std::pair<bool, std::string> bonus_send(const Record& payload, const std::string& app,
                                        const std::string& shop, const std::string& machine) {
    try {
        const Record reply = send_summary("bonus", BONUS_URL(), payload, app, shop, machine);
        // The site's own count wins: 12 and "12" both give 12 without quotes. When "n" is absent
        // or null, the number of rows sent is used.
        const std::string n = reply.contains("n") && !reply["n"].is_null()
                                  ? (reply["n"].is_string() ? reply["n"].get<std::string>()
                                                            : reply["n"].dump())
                                  : std::to_string(list_size(payload, "rows"));
        return {true, n + " alıcı göndərildi"};
    } catch (const std::exception& e) {
        return failure(e);
    }
}

}  // namespace varokan::net
