#include "desk_setup.h"

#include "desk_log.h"
#include "platform/clipboard.h"
#include "platform/input_injection.h"
#include "platform/screen_grab.h"
#include "store/installation.h"

namespace varokan::remote_help {

std::vector<std::pair<std::string, int>> desk_relay_endpoints(const std::vector<std::string>& entries) {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& entry : entries) {
        std::string host = entry, port = "443";
        if (!entry.empty() && entry[0] == '[') {
            size_t close = entry.find(']');
            if (close == std::string::npos)
                continue;
            host = entry.substr(1, close - 1);
            std::string rest = entry.substr(close + 1);
            if (!rest.empty()) {
                if (rest[0] != ':')
                    continue;
                port = rest.substr(1);
            }
        } else if (size_t colon = entry.find(':'); colon != std::string::npos) {
            if (entry.find(':', colon + 1) != std::string::npos)
                continue;  // an IPv6 address needs its brackets
            host = entry.substr(0, colon);
            port = entry.substr(colon + 1);
        }
        if (host.empty() || port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string::npos)
            continue;
        int number = std::stoi(port);
        if (number < 1 || number > 65535)
            continue;
        out.emplace_back(host, number);
    }
    return out;
}

DeskHostConfig desk_host_config(const DeskRelaySettings& relay, const std::string& installation_secret,
                                const std::filesystem::path& data_dir) {
    DeskHostConfig c;
    c.relay.endpoints = desk_relay_endpoints(relay.endpoints);
    c.relay.server_name = !relay.server_name.empty() ? relay.server_name
                          : c.relay.endpoints.empty() ? ""
                                                      : c.relay.endpoints.front().first;
    c.operator_key = relay.operator_key;
    c.data_dir = data_dir;
    c.installation_secret = installation_secret;
    return c;
}

DeskHostConfig desk_host_setup(const std::filesystem::path& data_dir) {
    set_desk_log_dir(data_dir);
    const std::string dir = data_dir.string();
    return desk_host_config(read_desk_relay_settings(dir), load_or_create_installation(dir).db_secret_hex, data_dir);
}

std::string desk_pretty_id(const std::string& id) {
    std::string out;
    size_t digits = 0;
    for (char c : id)
        if (c >= '0' && c <= '9') {
            if (digits > 0 && digits % 3 == 0)
                out += ' ';
            out += c;
            ++digits;
        }
    return out;
}

HostSessionTools desk_host_tools(const std::string& display) {
    HostSessionTools tools;
    tools.make_grabber = [display] { return platform::make_x11_grabber(display); };
    tools.make_injector = [display] { return platform::make_x11_injector(display); };
    try {
        tools.clipboard = platform::make_x11_clipboard(display);
    } catch (const std::exception& e) {
        desk_log("pano açılmadı:", e.what());
        tools.clipboard = platform::make_memory_clipboard();
    }
    return tools;
}

}  // namespace varokan::remote_help
