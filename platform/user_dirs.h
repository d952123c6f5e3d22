// The user's well-known folders (desktop, downloads) as the desktop names them: the
// XDG_<NAME>_DIR line of user-dirs.dirs in the user's configuration folder, read as
// xdg-user-dir reads it.
//
// Threads: any thread; reads one small file, keeps no state.
#pragma once

#include <filesystem>
#include <string>

namespace varokan::platform {

// The folder of `name` ("DESKTOP", "DOWNLOAD") when it is set and exists; else
// `fallback` under the home folder when that exists ("Desktop", "Downloads"); else the
// home folder itself.
std::filesystem::path user_dir(const std::string& name, const std::string& fallback);

}  // namespace varokan::platform
