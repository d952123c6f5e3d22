/*
 * Gives each downloaded database copy its own private folder and removes that folder when the
 * download fails or the copy is dropped. The caller keeps the returned path and hands it to
 * drop_site_copy when done.
 */
#include "app/background/site_copy_file.h"

#include <filesystem>
#include <system_error>

#include "store/private_folder.h"

namespace fs = std::filesystem;

namespace varokan::app {

namespace {
// Creation and removal share this prefix: drop_site_copy recognises a folder of our own by it
// alone.
constexpr const char* FOLDER_PREFIX = "vr_site_copy_";
}

std::string private_copy_path(const std::string& name) {
    return (make_private_folder(FOLDER_PREFIX) / name).string();
}

std::string download_site_copy(const std::string& day,
                               const std::function<void(const std::string& dest)>& download) {
    const std::string dest = private_copy_path("Baza saytdan " + day + ".db");
    const fs::path folder = fs::path(dest).parent_path();
    try {
        download(dest);
    } catch (...) {
        // The error code keeps a failed removal from replacing the download's own error.
        std::error_code ec;
        fs::remove_all(folder, ec);
        throw;
    }
    return dest;
}

void drop_site_copy(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    // Only a folder of our own goes whole; a path elsewhere loses its file alone.
    if (folder.filename().string().rfind(FOLDER_PREFIX, 0) == 0)
        fs::remove_all(folder, ec);
    else
        fs::remove(path, ec);
}

}  // namespace varokan::app
