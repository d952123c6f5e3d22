#include "net/network_config.h"

#include <cmath>
#include <exception>
#include <filesystem>

#include "store/editions.h"
#include "store/file_bytes.h"

namespace varokan::net {

std::string config_path() { return (std::filesystem::path(data_dir()) / "network.json").string(); }

Record load_config() {
    try {
        Record cfg = Record::parse(read_file_bytes(config_path()), nullptr, false);
        return cfg.is_object() ? cfg : Record::object();
    } catch (const std::exception&) {
        return Record::object();
    }
}

void save_config(const Record& cfg) { write_file_atomic(config_path(), cfg.dump(2) + "\n"); }

bool set_config_value(const std::string& key, const Record& value) {
    try {
        const std::string path = config_path();
        Record cfg = Record::object();
        if (std::filesystem::exists(path)) {
            const std::string text = read_file_bytes(path);
            if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
                cfg = Record::parse(text, nullptr, false);
                if (!cfg.is_object()) return false;
            }
        }
        cfg[key] = value;
        save_config(cfg);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string cfg_text(const Record& rec, const char* key) {
    return rec.is_object() && rec.contains(key) ? text_of(rec[key]) : "";
}

int cfg_port(const Record& rec) {
    const Record& v = member(rec, "port");
    double n = 0;
    if (v.is_number()) {
        n = v.get<double>();
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        size_t used = 0;
        try {
            n = std::stod(s, &used);
        } catch (const std::exception&) {
            return DEFAULT_PORT;
        }
        if (used != s.size()) return DEFAULT_PORT;
    }
    if (n != std::floor(n) || n < 1 || n > 65535) return DEFAULT_PORT;
    return static_cast<int>(n);
}

}  // namespace varokan::net
