/*
 * Rewrites a server's old address to its new one throughout the network settings, and words the
 * move for the log. The replacements are made inside a single update_config call, whose callback
 * reports whether anything matched.
 */
#include "net/server_move.h"

#include <exception>

#include "net/network_config.h"
#include "store/record.h"

namespace varokan::net {

namespace {

bool at(const Record& entry, const ServerAddress& a) {
    return entry.is_object() && cfg_text(entry, "host") == a.host && cfg_port(entry) == a.port;
}

void point_at(Record& entry, const ServerAddress& to) {
    entry["host"] = to.host;
    entry["port"] = to.port;
}

}  // namespace

bool config_replace_host(const ServerAddress& from, const ServerAddress& to) {
    try {
        return update_config([&](Record& cfg) {
            bool changed = false;
            if (at(cfg, from)) {
                point_at(cfg, to);
                changed = true;
            }
            // Several shops may share one server, so the loop goes on after a match.
            if (cfg.contains("stores") && cfg["stores"].is_array())
                for (Record& entry : cfg["stores"])
                    if (at(entry, from)) {
                        point_at(entry, to);
                        changed = true;
                    }
            // This setting holds a host without a port, so a move to another port of the same host
            // leaves it as it is.
            if (cfg_text(cfg, "last_store") == from.host && from.host != to.host) {
                cfg["last_store"] = to.host;
                changed = true;
            }
            return changed;
        });
    } catch (const std::exception&) {
        return false;
    }
}

std::string address_text(const ServerAddress& a, int port_shown_plain) {
    return a.port == port_shown_plain ? a.host : a.host + ":" + std::to_string(a.port);
}

std::string moved_server_line(const ServerAddress& from, const ServerAddress& to,
                              const std::string& why) {
    const bool same_port = from.port == to.port;
    // No port equals -1, so differing ports are both shown: "a:5000 → a:5001", but "a → b" when
    // both use 5000.
    const int plain = same_port ? from.port : -1;
    return "Server yeni ünvanda tapıldı: " + address_text(from, plain) + " → " +
           address_text(to, plain) + (why.empty() ? "" : " (" + why + ")");
}

}  // namespace varokan::net
