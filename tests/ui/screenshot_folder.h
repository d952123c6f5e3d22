// The folder the window tests leave their pictures in.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace varokan::testing {

// VAROKAN_SCREENSHOTS, else "varokan-screens" in the temporary folder (TMPDIR, else /tmp),
// named with the user's id for every user but root: a folder that one user made is not
// writable for another, so users of one machine never share it. Made when missing.
inline std::filesystem::path screenshot_folder() {
    const char* env = std::getenv("VAROKAN_SCREENSHOTS");
    std::filesystem::path folder;
    if (env && *env) {
        folder = env;
    } else {
        const uid_t uid = ::getuid();
        folder = std::filesystem::temp_directory_path() /
                 (uid == 0 ? std::string("varokan-screens") : "varokan-screens-" + std::to_string(uid));
    }
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace varokan::testing
