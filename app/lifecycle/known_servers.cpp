// The servers of a network till: the configured one, the servers it opened before (tried
// when the configured one does not answer at start-up), the shop list, the other shops of
// the network and this computer's till name.
#include "app/lifecycle/known_servers.h"

#include <ctime>
#include <stdexcept>

#include "app/app_context.h"
#include "net/connection_test.h"
#include "net/network_config.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

using net::cfg_port;
using net::cfg_text;

namespace {

// A known server is the same server when its address and its join code (as text) match;
// the port plays no part.
bool same_server(const Record& entry, const std::string& host, const std::string& token) {
    return cfg_text(entry, "host") == host && cfg_text(entry, "token") == token;
}

std::string now_stamp() {
    return format_local(std::chrono::system_clock::now(), "%d.%m.%Y %H:%M");
}

net::RemoteTarget target_of(const std::string& mode, const Record& entry, bool allow_offline) {
    return net::RemoteTarget{
        mode,         cfg_text(entry, "host"), cfg_port(entry), cfg_text(entry, "token"), 15,
        allow_offline};
}

}  // namespace

std::unique_ptr<StoreInterface> ServerLinks::_remote_open(const net::RemoteTarget& target) {
    return net::open_remote_store(target);
}

std::unique_ptr<StoreInterface> ServerLinks::_plain_remote_open(const net::RemoteTarget& target) {
    return net::open_remote_store(target);
}

std::pair<bool, std::string> ServerLinks::_test_connection(const std::string& host, int port,
                                                           const std::string& token) {
    return net::test_connection(host, port, token);
}

KnownServers::KnownServers(std::unique_ptr<ServerLinks> links) { set_links(std::move(links)); }

void KnownServers::set_links(std::unique_ptr<ServerLinks> links) {
    // Null links become the plain ServerLinks, so the methods can call through without a check.
    // Connectors made earlier keep the links they were made with, because they share ownership of
    // them.
    links_ = links ? std::move(links) : std::make_unique<ServerLinks>();
}

// Goes through the list in its stored order, which _remember_server keeps newest first. A server
// that throws or gives no store is passed over, and the first one that opens ends the search. Null
// comes back when there is no list or no entry opens, and `cfg` is then unchanged.
std::unique_ptr<StoreInterface> KnownServers::_try_known_servers(const std::string& mode,
                                                                 Record& cfg) {
    const Record& known = member(cfg, "known_servers");
    if (!known.is_array()) return nullptr;
    const std::string failed_host = cfg_text(cfg, "host"), failed_token = cfg_text(cfg, "token");
    const Record entries = known;  // cfg changes below
    for (const Record& entry : entries) {
        if (!entry.is_object() || cfg_text(entry, "host").empty()) continue;
        if (same_server(entry, failed_host, failed_token))
            continue;  // the address that has just failed
        std::unique_ptr<StoreInterface> opened;
        try {
            opened = links_->_remote_open(target_of(mode, entry, false));
        } catch (const std::exception&) {
            continue;
        }
        if (!opened) continue;
        // The three fields change together and only after the store has opened, so `cfg` never
        // pairs one server's address with another's join code. They are set before the file is
        // written, so the caller sees the new server even when that write fails.
        cfg["host"] = cfg_text(entry, "host");
        cfg["port"] = cfg_port(entry);
        cfg["token"] = cfg_text(entry, "token");
        try {
            net::update_config(
                [&](Record& file) {
                    // Only these keys are copied over; the rest of the file stays as it was read,
                    // whatever older values `cfg` holds for it.
                    for (const char* key : {"host", "port", "token"}) file[key] = cfg[key];
                    return true;
                },
                net::DamagedFile::start_afresh);
        } catch (const std::exception&) {
            // The store is open; the file keeps the old address until the next start.
        }
        return opened;
    }
    return nullptr;
}

void KnownServers::_remember_server(const Record& cfg, const StoreInterface& store) {
    try {
        const net::ClientLink* link = net::client_link(&store);
        // A store without a client link is not reached over the network, so there is no server to
        // record.
        if (!link) return;
        // The file is read afresh, under its lock: the client store may have written a
        // server name or a moved address into it while it opened.
        const std::string host = link->host(), token = cfg_text(cfg, "token");
        net::update_config(
            [&](Record& file) {
                // The new list is built aside with this server at its head. Its display name is
                // looked up in the file under the store's mode and the join code, joined by a
                // colon.
                Record list = Record::array();
                list.push_back(Record{
                    {"host", host},
                    {"port", cfg_port(cfg)},
                    {"token", token},
                    {"name",
                     text_of(member(member(file, "server_names"), store.mode() + ":" + token))},
                    {"last", now_stamp()}});
                // Older entries follow in their order until the limit of 5. With five other
                // servers known, the new one and the first four stay and the last drops out. A
                // server that was already third is skipped there, so it moves to the front instead
                // of standing twice.
                const Record& old = member(file, "known_servers");
                if (old.is_array())
                    for (const Record& entry : old)
                        if (entry.is_object() && !same_server(entry, host, token) &&
                            list.size() < static_cast<size_t>(MAX_KNOWN_SERVERS))
                            list.push_back(entry);
                // Assigned only after the loop, because `old` refers to the list inside `file`
                // that this line replaces.
                file["known_servers"] = list;
                // The link's host is the address that really answered; when it differs from the
                // configured one, the next start goes straight to it.
                if (cfg_text(file, "host") != host) file["host"] = host;
                return true;
            },
            net::DamagedFile::start_afresh);
    } catch (const std::exception&) {
        // Nothing is recorded; the start goes on.
    }
}

Records KnownServers::_client_stores(const Record& cfg) {
    Records shops;
    bool main_listed = false;
    const std::string host = cfg_text(cfg, "host");
    const Record& list = member(cfg, "stores");
    if (list.is_array())
        for (const Record& entry : list) {
            if (!entry.is_object() || cfg_text(entry, "host").empty()) continue;
            // The host alone decides whether the configured server is listed. With A configured,
            // the list B, C becomes A, B, C, while B, A keeps its order.
            if (cfg_text(entry, "host") == host) main_listed = true;
            shops.push_back(entry);
        }
    if (!host.empty() && !main_listed) {
        const std::string name = cfg_text(cfg, "store_name");
        shops.insert(shops.begin(), Record{{"name", name.empty() ? "Əsas kassa" : name},
                                           {"host", host},
                                           {"port", cfg_port(cfg)},
                                           {"token", cfg_text(cfg, "token")}});
    }
    return shops;
}

// The shop list counts only when this computer's role is client; any other role gets no other
// shops, just a name.
std::pair<std::string, Records> KnownServers::_store_peers(StoreInterface* store) {
    const Record cfg = net::load_config();
    const Records shops = cfg_text(cfg, "role") == "client" ? _client_stores(cfg) : Records{};
    const net::ClientLink* link = net::client_link(store);
    const std::optional<std::string> here =
        link ? std::optional<std::string>(link->host()) : std::nullopt;
    std::string name;
    Records others;
    for (const Record& shop : shops) {
        // The current shop is told by the host of the open store, not by the configured one. Every
        // entry with that host is left out of the others, and the first non-empty name among them
        // is used. Without a link no entry is current.
        const bool current = here && cfg_text(shop, "host") == *here;
        if (current && name.empty()) name = cfg_text(shop, "name");
        if (!current) others.push_back(shop);
    }
    // Fallbacks for the name, in order: the store's own business name, the server's address, then
    // a fixed text, so the name is never empty.
    if (name.empty() && store) name = trim(text_of(store->get_meta("business_name", "")));
    if (name.empty() && here) name = *here;
    if (name.empty()) name = "Bu kompüter";
    return {name, others};
}

std::unique_ptr<StoreInterface> KnownServers::_peer_connect(const std::string& mode,
                                                            const Record& entry) {
    return _peer_connector(mode, entry)();
}

PeerConnector AppContext::_peer_connector(const Record& entry) {
    (void)entry;
    // The refusal comes when the connector is called, not when it is made, so callers meet it
    // where a failed connection would also show.
    return []() -> std::unique_ptr<StoreInterface> {
        throw std::invalid_argument("Başqa mağazaya qoşulmaq bu kompüterdə mümkün deyil");
    };
}

PeerConnector KnownServers::_peer_connector(const std::string& mode, const Record& entry) const {
    // The target is worked out now and everything is captured by value or shared pointer, so later
    // changes to `entry` or to this object's links do not reach the connector.
    return [links = links_, target = target_of(mode, entry, false), entry] {
        std::string why;
        try {
            if (auto opened = links->_plain_remote_open(target)) return opened;
            why = "server cavab vermədi";
        } catch (const std::exception& e) {
            why = e.what();
        }
        // A null store and an exception both end here, so a caller gets either an open store or
        // this one exception type, with the reason in its text.
        throw std::invalid_argument(
            "\"" + cfg_text(entry, "name") + "\" (" + cfg_text(entry, "host") +
            ") mağazasına qoşulmaq alınmadı:\n" + why +
            "\n\nMağaza kompüteri açıqdır, Varokan işləyir və Tailscale qoşuludur?");
    };
}

std::string KnownServers::_terminal_name(StoreInterface* store, const Record& user) {
    // A name assigned to the user wins over the computer's own, so the same till can change its
    // name with whoever signs in.
    if (user.is_object() && store) {
        const std::string assigned = text_of(store->user_terminal(member(user, "username")));
        if (!assigned.empty()) return assigned;
    }
    const Record cfg = net::load_config();
    const std::string own = cfg_text(cfg, "terminal");
    if (!own.empty()) return own;
    return cfg_text(cfg, "role") == "client" ? "Kassa 2" : "Kassa 1";
}

}  // namespace varokan::app
