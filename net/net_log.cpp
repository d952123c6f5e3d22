#include "net/net_log.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "store/clock.h"
#include "store/editions.h"

namespace varokan::net {

std::string net_log_path() {
    return (std::filesystem::path(data_dir()) / "net_cache" / "net_log.txt").string();
}

void net_log(const std::string& text) {
    static std::mutex mutex;
    try {
        std::lock_guard lock(mutex);
        const std::filesystem::path path = net_log_path();
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::app | std::ios::binary);
        std::string line = text;
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        out << format_local(now(), "%Y-%m-%d %H:%M:%S") << ' ' << line << '\n';
    } catch (...) {
    }
}

}  // namespace varokan::net
