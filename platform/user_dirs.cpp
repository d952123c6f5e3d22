#include "platform/user_dirs.h"

#include <cstdlib>
#include <fstream>

namespace varokan::platform {

namespace fs = std::filesystem;

namespace {

fs::path home_folder() {
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path(".");
}

// The value of `key` in user-dirs.dirs: quotes taken off, a leading $HOME replaced by the
// home folder; empty when the line is missing.
std::string configured(const std::string& key, const fs::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream in((config && *config ? fs::path(config) : home / ".config") / "user-dirs.dirs");
    const std::string start = key + "=";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(start, 0) != 0) continue;
        std::string value = line.substr(start.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
        return value;
    }
    return {};
}

}  // namespace

fs::path user_dir(const std::string& name, const std::string& fallback) {
    const fs::path home = home_folder();
    std::error_code ec;
    const std::string set = configured("XDG_" + name + "_DIR", home);
    if (!set.empty() && fs::path(set).is_absolute() && fs::is_directory(set, ec)) return set;
    if (fs::is_directory(home / fallback, ec)) return home / fallback;
    return home;
}

}  // namespace varokan::platform
