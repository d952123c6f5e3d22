// The system's temporary folder (TMPDIR) pointed at a folder of the test while the guard
// lives, so that what a window leaves in the temporary folder lands in the test's own
// folder; the earlier value comes back afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace varokan::testing {

class TmpdirGuard {
  public:
    explicit TmpdirGuard(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TmpdirGuard() {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TmpdirGuard(const TmpdirGuard&) = delete;
    TmpdirGuard& operator=(const TmpdirGuard&) = delete;

  private:
    std::optional<std::string> old_;
};

}  // namespace varokan::testing
