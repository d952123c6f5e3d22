// A mount table of the test's own for the backup and recovery tests: media roots inside the
// test's folder and the mount points the test says are mounted.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/volumes.h"

namespace varokan::testing {

class FakeVolumes final : public platform::Volumes {
  public:
    // Media roots "<root>/media" (two levels) and "<root>/mnt" (one), put in force.
    explicit FakeVolumes(const std::filesystem::path& root)
        : roots_{{(root / "media").string(), 2}, {(root / "mnt").string(), 1}} {
        platform::use_volumes(this);
    }
    ~FakeVolumes() override { platform::use_volumes(nullptr); }
    FakeVolumes(const FakeVolumes&) = delete;
    FakeVolumes& operator=(const FakeVolumes&) = delete;

    // Makes `folder` and counts it as mounted.
    void mount(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        points_.push_back(folder.string());
    }
    std::vector<std::string> mount_points() const override { return points_; }
    std::vector<platform::MediaRoot> media_roots() const override { return roots_; }

  private:
    std::vector<std::string> points_{"/"};
    std::vector<platform::MediaRoot> roots_;
};

}  // namespace varokan::testing
