// Reading barcodes back from pictures with zbarimg (zbar-tools), the way a scanner would:
// the picture goes to a file of a fresh temporary folder and each symbol found comes back
// as its type and text ("EAN-13:4006381333931").
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace varokan::testing {

inline bool have_zbarimg() { return std::system("command -v zbarimg >/dev/null 2>&1") == 0; }

// A temporary folder removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varokan-lab-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string command_output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (pipe && fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
}

// The symbols zbarimg finds in the picture file `file`, one "TYPE:text" each.
inline std::vector<std::string> read_barcodes_in(const std::filesystem::path& file) {
    std::vector<std::string> found;
    const std::string out = command_output("zbarimg -q '" + file.string() + "' 2>/dev/null");
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        if (end > at) found.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return found;
}

// The symbols in a PNG picture given as bytes.
inline std::vector<std::string> read_barcodes(const std::string& png) {
    TempFolder folder;
    write_bytes(folder.path() / "picture.png", png);
    return read_barcodes_in(folder.path() / "picture.png");
}

}  // namespace varokan::testing
