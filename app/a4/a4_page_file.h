// Where A4 pages are written: a folder of this user's own, never a fixed name in the shared
// temporary folder. Each page is a new file under a fresh name, created so that nothing
// already there (a file, or a symbolic link planted by someone else) is opened or followed.
#pragma once

#include <string>

namespace varokan::app {

// The folder the pages' folder is made in: $XDG_RUNTIME_DIR when it is an absolute path of
// an existing folder of this user, else $XDG_CACHE_HOME (when absolute) or ~/.cache.
std::string a4_pages_root();

// The pages' folder inside `root`.
std::string a4_pages_folder(const std::string& root);
inline constexpr const char* A4_FOLDER_NAME = "varokan-a4";

// The file-name part made safe: letters, digits, "-" and "_" are kept, every other byte
// becomes "_" (an id from the database may hold "/" or ".."); empty gives "sened".
std::string a4_safe_name(const std::string& fname);

// Writes `html` as a new page "varokan_<fname>_<fresh token>.html" in the pages' folder
// of `root`, which is made first when missing (with any missing folders above it), mode
// 0700. The folder must be a real folder of this user (not a symbolic link); a wider mode
// is narrowed to 0700. Earlier pages of the same `fname` older than A4_KEEP_SEC are
// removed. Returns the page's absolute path; throws std::runtime_error saying what failed.
std::string write_a4_page(const std::string& root, const std::string& fname,
                          const std::string& html);
inline constexpr int A4_KEEP_SEC = 60;

// Writes `html` as the new file `name` (mode 0600) in the folder `folder`, itself opened
// without following a link. Refused with std::runtime_error when anything by that name
// exists, a symbolic link included, which is neither followed nor changed.
void create_page_file(const std::string& folder, const std::string& name, const std::string& html);

}  // namespace varokan::app
