// Files of remote help on either end: chosen files and folders expanded into a list,
// relative paths placed under a folder without leaving it, free file names, the folder
// received files land in.
//
// Threads: no state; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace varokan::remote_help {

inline constexpr const char* kDeskFileDirName = "Varokan Kömək faylları";

struct DeskFileItem {
    std::filesystem::path full;
    std::string rel;  // '/'-separated, from the chosen path's parent
    uintmax_t size = 0;
};

// Folders walked top-down (files of a folder before its subfolders' files), links to
// folders not followed, unreadable entries skipped; a chosen file whose size cannot be
// read throws.
std::vector<DeskFileItem> desk_walk_items(const std::vector<std::filesystem::path>& paths);
// `rel` under `root`: "\" as "/", empty, "." and ".." parts dropped, < > : " | ? * removed
// (a part left empty is "_"); nothing left: "fayl".
std::filesystem::path desk_safe_join(const std::filesystem::path& root, const std::string& rel);
// The last part of `name`, cleaned, made free in `folder` by " (1)", " (2)" … before the
// extension.
std::filesystem::path desk_unique_path(const std::filesystem::path& folder, const std::string& name);
// The user's desktop folder (XDG_DESKTOP_DIR of user-dirs.dirs), else ~/Desktop when it
// exists, else the home folder.
std::filesystem::path desk_desktop();

}  // namespace varokan::remote_help
