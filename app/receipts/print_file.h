// The text file a print falls back to when no printer can be reached directly: it lies in
// the temporary folder under a name made from the caller's print name, and holds the text
// as UTF-8 with a byte order mark, so that a plain text editor shows the Azerbaijani
// letters right.
#pragma once

#include <filesystem>
#include <string>

namespace varokan::app {

// "varokan_" + `name` + ".txt", where every character a file name cannot hold on any
// system we print on (path separators, < > : " | ? *, control characters) and every dot
// next to another dot becomes "_": the name is outside input and never leaves the folder.
std::string print_file_name(const std::string& name);

// The fallback file of `name` in the system's temporary folder.
std::filesystem::path print_file_path(const std::string& name);

// Writes `text` to `path` (replacing an older file) as UTF-8 with a byte order mark,
// through a file beside it that is renamed into place, so that a failed write leaves no
// half-written file. Throws std::filesystem::filesystem_error or std::runtime_error.
void write_bom_text(const std::filesystem::path& path, const std::string& text);

}  // namespace varokan::app
