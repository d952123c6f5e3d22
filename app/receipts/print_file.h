// The text file a print falls back to when no printer can be reached directly: it lies in
// a folder of this user's own inside the temporary folder (mode 0700, never a link, never
// another user's), under a name made from the caller's print name, and holds the text as
// UTF-8 with a byte order mark, so that a plain text editor shows the Azerbaijani letters
// right. A fixed name in the shared temporary folder would let another user of the computer
// plant a link there and have the program write through it.
#pragma once

#include <filesystem>
#include <string>

namespace varokan::app {

// "varokan_" + `name` + ".txt", where every character a file name cannot hold on any
// system we print on (path separators, < > : " | ? *, control characters) and every dot
// next to another dot becomes "_": the name is outside input and never leaves the folder.
std::string print_file_name(const std::string& name);

// This user's folder of print files in the system's temporary folder: "varokan-print-" and
// the user's number.
std::filesystem::path print_folder();

// The fallback file of `name` in the print folder.
std::filesystem::path print_file_path(const std::string& name);

// Writes `text` to `path` (replacing an older file) as UTF-8 with a byte order mark,
// through a new file beside it (created exclusively, no link followed) that is renamed into
// place, so that a failed write leaves no half-written file. The folder of `path` is made
// when missing (mode 0700) and must be a real folder of this user, narrowed to 0700 when
// wider. Throws std::filesystem::filesystem_error or std::runtime_error.
void write_bom_text(const std::filesystem::path& path, const std::string& text);

}  // namespace varokan::app
