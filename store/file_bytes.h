// Whole-file reads that report the system's own error.
#pragma once

#include <string>

namespace varokan {

// The whole content of the file at `path`. A file that cannot be opened or read raises
// std::filesystem::filesystem_error carrying the system's reason and the path.
std::string read_file_bytes(const std::string& path);

}  // namespace varokan
