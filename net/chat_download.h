// A file that support attached to a chat message: the name it is saved under (the last part
// of the service's name only, in the folder the program chooses, never a path as the server
// gave it), the download with its 60 MiB bound (a longer body is refused, not saved cut
// short), the write through a temporary file renamed into place, and whether opening the
// file could run it (then its folder is opened instead).
//
// Threads: `chat_file_download` on a worker only; the rest on any thread.
#pragma once

#include <cstddef>
#include <string>

#include "store/record.h"

namespace varokan::net {

inline constexpr std::size_t CHAT_FILE_MAX = 60u * 1024 * 1024;
inline constexpr int CHAT_FILE_TIMEOUT_S = 120;

// The message's file name without any folder ("..\\..\\x.dll" gives "x.dll"), "fayl" when
// nothing is left.
std::string chat_suggested_name(const Record& message);
// ".pdf" of "a.pdf"; empty without a point or with points only at the start.
std::string chat_extension(const std::string& name);
// `folder`/`name`, or `folder`/"name (2).ext" and so on when that is taken.
std::string chat_fresh_path(const std::string& folder, const std::string& name);

// Downloads the file of `request` (op "file") and saves it at `target`; empty on success,
// else the error text for the status line. The file at `target` changes only by the final
// rename.
std::string chat_file_download(const Record& request, const std::string& agent, const std::string& target);

// Whether opening `path` with the desktop's default action could run it: an executable
// file, a script or a .desktop launcher.
bool chat_file_may_run(const std::string& path);

}  // namespace varokan::net
