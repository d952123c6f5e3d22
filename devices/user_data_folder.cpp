/*
 * Builds the path anew from the environment; an empty or relative XDG_DATA_HOME falls back to
 * HOME, and an empty HOME to the working directory.
 */
#include "devices/user_data_folder.h"

#include <cstdlib>
#include <filesystem>

namespace varokan::devices {

std::string user_data_folder() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = xdg && *xdg == '/' ? fs::path(xdg) : fs::path(home && *home ? home : ".") / ".local" / "share";
    return (base / "Varokan").string();
}

}  // namespace varokan::devices
