#include "net/server_move.h"

#include <filesystem>

#include "net/network_config.h"
#include "store/file_bytes.h"
#include "store/record.h"

namespace varokan::net {

namespace {

// The settings in the file, or nothing when it exists and does not read as settings.
std::optional<Record> readable_config() {
    const std::string path = config_path();
    if (!std::filesystem::exists(path)) return Record::object();
    const std::string text = read_file_bytes(path);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return Record::object();
    Record cfg = Record::parse(text, nullptr, false);
    if (!cfg.is_object()) return std::nullopt;
    return cfg;
}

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
        std::optional<Record> cfg = readable_config();
        if (!cfg) return false;
        bool changed = false;
        if (at(*cfg, from)) {
            point_at(*cfg, to);
            changed = true;
        }
        if (cfg->contains("stores") && (*cfg)["stores"].is_array())
            for (Record& entry : (*cfg)["stores"])
                if (at(entry, from)) {
                    point_at(entry, to);
                    changed = true;
                }
        if (cfg_text(*cfg, "last_store") == from.host && from.host != to.host) {
            (*cfg)["last_store"] = to.host;
            changed = true;
        }
        if (!changed) return false;
        save_config(*cfg);
        return true;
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
    const int plain = same_port ? from.port : -1;
    return "Server yeni ünvanda tapıldı: " + address_text(from, plain) + " → " +
           address_text(to, plain) + (why.empty() ? "" : " (" + why + ")");
}

}  // namespace varokan::net
