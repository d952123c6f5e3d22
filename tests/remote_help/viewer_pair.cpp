/*
 * Records what a viewer reports and lets a test wait for it. The viewer's callbacks append to the
 * record's lists under its mutex and notify the condition variable, and the waiter checks its
 * condition under the same mutex. The pair function joins two channels over a Unix socket pair, so
 * both ends of a session can live in one process without a network.
 */
#include "tests/remote_help/viewer_pair.h"

#include <fstream>
#include <sstream>

namespace varokan::remote_help::testing {

std::string ViewerTempDir::log_text() const {
    std::ifstream in(path / "vrdesk.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ViewerRecord::hook(Viewer& v) {
    auto keep = [this](std::vector<std::string>& into) {
        // The lambda keeps a reference to one of this record's lists, so the record must outlive
        // the last callback of the viewer.
        return [this, &into](const std::string& t) {
            std::lock_guard<std::mutex> lock(m);
            into.push_back(t);
            cv.notify_all();
        };
    };
    v.on_note = keep(notes);
    v.on_clip = keep(clips);
    v.on_end = keep(ends);
    v.on_info = [this](const nlohmann::json& j) {
        std::lock_guard<std::mutex> lock(m);
        infos.push_back(j);
        cv.notify_all();
    };
    v.on_hostfiles = [this](const nlohmann::json& j) {
        std::lock_guard<std::mutex> lock(m);
        hostfiles.push_back(j);
        cv.notify_all();
    };
    v.on_frame = [this] {
        std::lock_guard<std::mutex> lock(m);
        ++frames;
        cv.notify_all();
    };
}

bool ViewerRecord::wait(const std::function<bool()>& done) {
    // `done` runs with m held, so it reads the fields directly and must not lock m again.
    std::unique_lock<std::mutex> lock(m);
    return cv.wait_for(lock, std::chrono::seconds(10), done);
}

std::pair<std::unique_ptr<Chan>, std::unique_ptr<Chan>> viewer_socket_pair(int limit_ms) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0)
        throw std::runtime_error("socketpair");
    return {std::make_unique<Chan>(std::make_unique<SocketStream>(sv[0], limit_ms, limit_ms)),
            std::make_unique<Chan>(std::make_unique<SocketStream>(sv[1], limit_ms, limit_ms))};
}

}  // namespace varokan::remote_help::testing
