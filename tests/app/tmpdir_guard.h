// The system's temporary folder (TMPDIR) pointed at a folder of the test while the guard
// lives, so that what a window leaves in the temporary folder lands in the test's own
// folder; the earlier value comes back afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace varokan::testing {

// The environment variable `name` pointed at `folder` (made when missing) while the guard
// lives; the earlier value, or its absence, comes back afterwards.
class EnvFolderGuard {
  public:
    EnvFolderGuard(std::string name, const std::filesystem::path& folder) : name_(std::move(name)) {
        std::filesystem::create_directories(folder);
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        ::setenv(name_.c_str(), folder.c_str(), 1);
    }
    ~EnvFolderGuard() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    EnvFolderGuard(const EnvFolderGuard&) = delete;
    EnvFolderGuard& operator=(const EnvFolderGuard&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

class TmpdirGuard : public EnvFolderGuard {
  public:
    explicit TmpdirGuard(const std::filesystem::path& folder) : EnvFolderGuard("TMPDIR", folder) {}
};

}  // namespace varokan::testing
