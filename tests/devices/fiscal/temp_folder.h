// A fresh data folder under the system's temporary directory, removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace varokan::fiscal::testing {

// Each object owns a folder of its own: the process id keeps programs running side by side apart,
// and the counter keeps apart the folders of one program. A leftover of the same name is cleared
// first. The destructor's removal takes an error code, so a failure there cannot throw.
class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("varokan_fiscal_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace varokan::fiscal::testing
