// A viewer attached to one end of a socket pair, the test holding the host's end; the
// viewer's receive loop on a thread of the test, its callbacks recorded.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "net/remote_help/desk_log.h"
#include "net/remote_help/viewer.h"

namespace varokan::remote_help::testing {

// A temporary folder that is the log folder and HOME while the object lives.
class ViewerTempDir {
  public:
    ViewerTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "viewer_test_XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : "";
        set_desk_log_dir(path);
        ::setenv("HOME", path.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
    }
    ~ViewerTempDir() {
        set_desk_log_dir({});
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string log_text() const;
    std::filesystem::path path;
};

// The callbacks of a viewer, kept in order.
struct ViewerRecord {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> notes, clips, ends;
    std::vector<nlohmann::json> infos, hostfiles;
    int frames = 0;
    std::vector<std::filesystem::path> opened;

    void hook(Viewer& v);
    // Waits up to 10 s for `done` (under the lock).
    bool wait(const std::function<bool()>& done);
};

// Socket pair: `host` is the test's end; `viewer` is attached to the other.
std::pair<std::unique_ptr<Chan>, std::unique_ptr<Chan>> viewer_socket_pair(int limit_ms = 5000);

}  // namespace varokan::remote_help::testing
