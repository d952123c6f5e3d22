/*
 * Creates a uniquely named temporary folder and deletes it with its contents on destruction.
 */
#include "store/private_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace varokan {

namespace fs = std::filesystem;

fs::path make_private_folder(const std::string& prefix) {
    // `mkdtemp` needs the trailing X's and overwrites them in place with the chosen name.
    std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp makes the folder with mode 0700 whatever the umask.
    if (!::mkdtemp(pattern.data()))
        throw fs::filesystem_error("Müvəqqəti qovluq yaradılmadı", pattern,
                                   std::error_code(errno, std::generic_category()));
    return pattern;
}

PrivateFolder::~PrivateFolder() {
    // The error code overload reports failure without throwing.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace varokan
