// Whole-file reads that report the system's own error.
#pragma once

#include <string>

namespace varokan {

// The whole content of the file at `path`. A file that cannot be opened or read raises
// std::filesystem::filesystem_error carrying the system's reason and the path.
std::string read_file_bytes(const std::string& path);

// Replaces the file at `path` with `bytes` in one step: they are written to a temporary
// file beside it, flushed and renamed over the old one, so a failed write never leaves a
// half file in its place. Failures raise std::filesystem::filesystem_error; the temporary
// file is removed then.
void write_file_atomic(const std::string& path, const std::string& bytes);

}  // namespace varokan
