// Reading and writing ZIP archives, as the spreadsheet reader and its repair need them:
// entries by their stored names, in stored order, and whole archives written with deflate.
//
// Failures raise std::runtime_error with an Azerbaijani text naming the file.
//
// Threads: any thread; an archive object belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct zip;

namespace varokan {

// One archive opened for reading; closed with the object.
class ZipReader {
  public:
    // Opens `path`; a missing file, one that cannot be read or is no ZIP archive is refused.
    explicit ZipReader(const std::string& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    int64_t size() const;
    // The stored name of entry `index`, byte for byte.
    std::string name(int64_t index) const;
    // The index of the entry stored exactly under `name` (letter case counts), or -1.
    int64_t find(const std::string& name) const;
    // The whole uncompressed bytes of entry `index`.
    std::string read(int64_t index) const;

  private:
    std::string path_;
    zip* archive_ = nullptr;
};

using ZipEntry = std::pair<std::string, std::string>;  // stored name, bytes

// Every entry of the archive at `path` in stored order.
std::vector<ZipEntry> read_zip_entries(const std::string& path);

// Writes `entries` in order as a new archive over the file `path` (which may exist and is
// replaced), every entry deflated and stamped with the time of writing.
void write_zip(const std::string& path, const std::vector<ZipEntry>& entries);

// The file name of `path` without its folder, as messages name a file.
inline std::string file_label(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace varokan
