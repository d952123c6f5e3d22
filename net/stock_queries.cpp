/*
 * Answers another branch's stock question from this store, and puts the same question to several
 * branches at once. branch_stock starts one detached worker per peer; each goes through entry_of
 * to peer_stockq, which posts over pinned TLS, and leaves its result in a shared slot. The caller
 * waits a bounded time and then builds its list from the slots, so a slow or failing branch yields
 * an entry with an error text and does not hold up or fail the rest.
 */
#include "net/stock_queries.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/lan_link.h"
#include "net/lan_tls.h"
#include "net/network_config.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan::net {

namespace {

constexpr size_t NAME_MATCHES_MAX = 5;
constexpr size_t ERROR_TEXT_MAX = 160;
constexpr double GRACE_S = 2;

Record answer_item(const Record& p) {
    return Record{{"name", text_of(member(p, "name"))},
                  {"barcode", text_of(member(p, "barcode"))},
                  {"unit", text_of(member(p, "unit"))},
                  {"stock", number_of(member(p, "stock"))},
                  {"wh", wh_qty(p)},
                  {"shop", store_qty(p)},
                  {"price", number_of(member(p, "price"))}};
}

// `wanted` must come already trimmed and lowercased, as stock_answer passes it: only the product's
// side is folded here. The match is on the whole name, and the scan stops after five hits.
Record items_by_name(StoreInterface& store, const std::string& wanted) {
    Record items = Record::array();
    const ProductList products = store.products();
    if (!products) return items;
    for (const Record& p : *products) {
        if (items.size() >= NAME_MATCHES_MAX) break;
        if (pylower(trim(text_of(member(p, "name")))) == wanted) items.push_back(answer_item(p));
    }
    return items;
}

// The name set in the peer's own entry wins, then the fallback, then the host; "?" keeps the label
// from being empty.
std::string peer_label(const Record& peer, const std::string& fallback) {
    const std::string name = text_of(member(peer, "name"));
    if (!name.empty()) return name;
    if (!fallback.empty()) return fallback;
    const std::string host = text_of(member(peer, "host"));
    return host.empty() ? "?" : host;
}

Record entry_of(const Record& peer, const std::string& barcode, const std::string& name,
                const std::string& mode, double timeout_s) {
    // A store this computer holds no pairing with is not asked.
    if (const std::string why = text_of(member(peer, "err")); !why.empty())
        return Record{{"name", peer_label(peer, text_of(member(peer, "host")))},
                      {"ok", false},
                      {"items", Record::array()},
                      {"err", why}};
    // Failures become an entry here because this runs on a detached thread, where an escaping
    // exception would end the whole program.
    try {
        const Record answer = peer_stockq(peer, barcode, name, mode, timeout_s);
        const Record& items = member(answer, "items");
        return Record{{"name", peer_label(peer, text_of(member(answer, "store")))},
                      {"ok", true},
                      {"items", items.is_array() ? items : Record::array()},
                      {"err", ""}};
    } catch (const std::exception& e) {
        std::string err = cut_chars(e.what(), ERROR_TEXT_MAX);
        if (err.empty()) err = "Xəta";
        return Record{{"name", peer_label(peer, text_of(member(peer, "host")))},
                      {"ok", false},
                      {"items", Record::array()},
                      {"err", err}};
    }
}

// The slots the workers of one `branch_stock` fill; shared so that a late worker outlives
// the call it was made for.
struct Slots {
    // Guards the entries and the count together. A null entry means that no result has arrived,
    // and `left` counts the workers still out.
    std::mutex mutex;
    std::condition_variable filled;
    std::vector<Record> entries;
    size_t left = 0;
};

}  // namespace

Record stock_answer(StoreInterface& store, const Record& query) {
    const std::string own = store.mode();
    const std::string asked = text_of(member(query, "mode"));
    // A question that names no mode is answered by a store of either kind.
    if (!asked.empty() && asked != own) throw ValidationError("Bu filial " + own + " proqramıdır");
    const std::string code = trim(text_of(member(query, "barcode")));
    const std::string wanted = pylower(trim(text_of(member(query, "name"))));
    Record items = Record::array();
    if (!code.empty()) {
        const Record found = store.find_by_barcode(code);
        if (found.is_object()) {
            Record item = answer_item(found);
            // Found by an alternative code, the main barcode is not the one asked for.
            if (text_of(member(found, "barcode")) != code) item["barcode"] = "";
            items.push_back(item);
        }
    }
    // A code that finds nothing (another store may not know it) falls back to the name.
    if (items.empty() && !wanted.empty()) items = items_by_name(store, wanted);
    return Record{{"store", text_of(store.get_meta("business_name", ""))}, {"items", items}};
}

Record peer_stockq(const Record& peer, const std::string& barcode, const std::string& name,
                   const std::string& mode, double timeout_s) {
    const std::string host = text_of(member(peer, "host"));
    httplib::SSLClient client(host, cfg_port(peer));
    pin_server_certificate(client, text_of(member(peer, "fingerprint")));
    // Splits the seconds into whole and fractional parts: 2.5 gives sec 2 and usec 500000.
    // Connecting and reading each get this limit separately, so one call can last longer than
    // timeout_s.
    const auto sec = static_cast<time_t>(timeout_s);
    const auto usec = static_cast<time_t>((timeout_s - static_cast<double>(sec)) * 1e6);
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    // The request's head and body leave at once, not held back for the server's
    // acknowledgement (some 40 ms on each question).
    client.set_tcp_nodelay(true);
    const Record query = {{"token", text_of(member(peer, "token"))}, {"kind", kinds::STOCKQ},
                          {"barcode", barcode},                      {"name", name},
                          {"mode", mode},                            {"machine", ""}};
    auto res = client.Post("/rpc", query.dump(), "application/json");
    if (!res) throw std::runtime_error("Filial cavab vermədi: " + host);
    // Parsing without exceptions turns a malformed body into a value that is no object, so an HTML
    // error page, say, is reported by its HTTP status.
    const Record reply = Record::parse(res->body, nullptr, false);
    if (!reply.is_object())
        throw std::runtime_error("Server xətası: HTTP " + std::to_string(res->status));
    // An error in the reply is raised as an exception, with its message preferred over its code,
    // so callers have one failure path for network and server errors.
    if (reply.contains("error")) {
        const std::string msg = text_of(member(reply, "msg"));
        throw std::runtime_error(msg.empty() ? text_of(reply["error"]) : msg);
    }
    const Record& result = member(reply, "result");
    return truth_of(result) ? result : Record::object();
}

Record branch_stock(const std::string& barcode, const std::string& name, const Record& peers,
                    const std::string& mode, double timeout_s) {
    const Record list = peers.is_array() ? peers : Record::array();
    auto slots = std::make_shared<Slots>();
    // One null slot per peer, sized before any worker starts: workers write by index, and the
    // answer keeps the order and length of the peer list.
    slots->entries.assign(list.size(), nullptr);
    for (size_t i = 0; i < list.size(); ++i) {
        // A peer without a host gets no worker and is not counted; its slot stays null and ends as
        // unanswered.
        if (text_of(member(list[i], "host")).empty()) continue;
        ++slots->left;
        // Everything is captured by value, since a worker may still be running after this call has
        // returned and its arguments are gone. The shared pointer keeps the slots alive for it.
        std::thread([slots, i, peer = list[i], barcode, name, mode, timeout_s] {
            Record entry = entry_of(peer, barcode, name, mode, timeout_s);
            std::lock_guard lock(slots->mutex);
            slots->entries[i] = std::move(entry);
            // Lowered under the mutex the waiter holds while testing it, so the last wake-up
            // cannot be missed.
            --slots->left;
            slots->filled.notify_all();
        }).detach();
    }
    std::unique_lock lock(slots->mutex);
    // A timeout of 4 s waits 6 s at most, and less once the last worker reports; with no workers
    // started it returns at once.
    slots->filled.wait_for(lock, std::chrono::duration<double>(timeout_s + GRACE_S),
                           [&] { return slots->left == 0; });
    Record out = Record::array();
    // The lock is still held, so a late worker cannot change a slot while it is copied; its result
    // then goes unused.
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(slots->entries[i].is_null()
                          ? Record{{"name", peer_label(list[i], text_of(member(list[i], "host")))},
                                   {"ok", false},
                                   {"items", Record::array()},
                                   {"err", "cavab gəlmədi"}}
                          : slots->entries[i]);
    return out;
}

}  // namespace varokan::net
