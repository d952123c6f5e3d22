// A folder of this computer's temporary folder made for one piece of work alone: readable
// by this user only (mode 0700) under a random name, so that no other user or caller can
// name, read or swap what is written in it.
//
// Threads: any thread; a `PrivateFolder` belongs to the thread that made it.
#pragma once

#include <filesystem>
#include <string>

namespace varokan {

// Makes a new private folder whose name begins with `prefix`. A failure raises
// std::filesystem::filesystem_error.
std::filesystem::path make_private_folder(const std::string& prefix);

// A private folder that goes, with everything in it, when the object goes.
class PrivateFolder {
  public:
    explicit PrivateFolder(const std::string& prefix) : path_(make_private_folder(prefix)) {}
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace varokan
