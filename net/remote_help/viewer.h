// The helping side of a remote-help session: asks the relay for a host's ID, waits for the
// shop user's consent, then keeps the host's picture (the framebuffer) and session
// information, turns the viewer window's input into session frames, sends files and
// folders, and receives the files copied on the host.
//
// Threads: `connect` on a background thread of the caller (it waits for the user there);
// `run` alone on the receive thread; the senders from the window thread and from one file
// sending worker at a time (`send_files` refuses a second while one runs: the host keeps one
// incoming file open, so two sends would mix their files); `snapshot` from the window
// thread. The callbacks are called on the receive thread (file progress on the sending
// one) and must only store what they get.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "channel.h"
#include "platform/screen_grab.h"
#include "relay_connect.h"

namespace varokan::remote_help {

// The relay's refusal code as the user reads it.
std::string viewer_refusal_text(const std::string& code);

// The viewer's read limit when the relay settings give none: the relay answers a request
// within a minute, and a running host sends its statistics every 2 s.
inline constexpr int kViewerReadLimitMs = 90000;

struct ViewerConfig {
    // A read limit of 0 becomes kViewerReadLimitMs: no viewer stream waits for ever.
    RelayConfig relay;
    // The operators' key the host checks the request's tag with; a setting, never logged.
    std::string operator_key;
    // Where files copied on the host land; empty: the desktop's "Varokan Kömək faylları".
    std::filesystem::path received_dir;
    // Opens the folder of received files; null: the desktop's file browser.
    std::function<void(const std::filesystem::path&)> open_folder;
};

class Viewer {
  public:
    // `target` keeps only its digits.
    Viewer(const std::string& target, std::string my_id, std::string name, ViewerConfig config);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Blocks until the relay answers (within the read limit of the relay settings). Throws
    // ConnectionError with the text the user is shown.
    void connect();
    // Takes a channel already joined to a host's session (a helping program with a link of
    // its own, tests); the session is alive from here.
    void attach(std::unique_ptr<Chan> ch);
    // The receive loop; returns once the session has ended and on_end has been called.
    void run();
    // Ends the session from this side ("X" once, while alive); any thread, more than once.
    void close();

    // Senders: nothing while the session is not alive; a failed write is dropped.
    void mouse(int kind, int button, double x, double y, double wheel = 0);
    void key(long vk, bool down);
    void clip(const std::string& text);
    void view_size(double w, double h);
    void quality(int q);
    void refresh();
    void request_files();

    using Progress = std::function<void(uintmax_t done, uintmax_t total, const std::string& name)>;
    // The files and folders `paths` to the host (paste: put on its clipboard and pasted
    // there); the content bytes handed on. Throws for a local file that cannot be read and
    // ConnectionError("...") when another send of this viewer is running.
    uintmax_t send_files(const std::vector<std::filesystem::path>& paths, bool paste = false,
                         const Progress& progress = nullptr);
    uintmax_t send_file(const std::filesystem::path& path, const Progress& progress = nullptr);
    bool sending() const { return sending_; }

    // A copy of the framebuffer, or nothing before the host's first session information.
    std::optional<platform::RgbImage> snapshot() const;
    // A frame position in the host screen's pixels.
    std::pair<double, double> to_full(double x, double y) const;

    const std::string& target() const { return target_; }
    bool alive() const { return alive_; }
    long frames() const { return frames_; }
    long sent() const { return sent_; }
    // The latest session information and statistics (copies).
    nlohmann::json info() const;
    nlohmann::json stats() const;

    std::function<void()> on_frame = [] {};
    std::function<void(const nlohmann::json&)> on_info = [](const nlohmann::json&) {};
    std::function<void(const std::string&)> on_end = [](const std::string&) {};
    std::function<void(const std::string&)> on_clip = [](const std::string&) {};
    std::function<void(const std::string&)> on_note = [](const std::string&) {};
    std::function<void(const nlohmann::json&)> on_hostfiles = [](const nlohmann::json&) {};

  private:
    void send_frame(char kind, const Bytes& payload = {});
    void handle(const Frame& f);
    void take_info(const Bytes& data);
    void take_strip(const Bytes& data);
    void host_file_begins(const Bytes& data);
    void host_file_data(const Bytes& data);
    void host_file_ends();
    void host_batch_ends();
    std::filesystem::path received_dir() const;
    void send_items(const std::vector<std::filesystem::path>& paths, bool paste,
                    const Progress& progress, uintmax_t& done);

    std::string target_, my_id_, name_;
    ViewerConfig config_;
    std::shared_ptr<Chan> ch_;
    mutable std::mutex lock_;  // the framebuffer
    std::unique_ptr<platform::RgbImage> fb_;
    mutable std::mutex info_lock_;  // info and stats
    nlohmann::json info_ = nlohmann::json::object();
    nlohmann::json stats_ = nlohmann::json::object();
    std::atomic<bool> alive_{false};
    std::atomic<long> frames_{0}, sent_{0};
    std::atomic<bool> sending_{false};

    // The host file being written, and the files of the batch received whole.
    struct Incoming {
        std::ofstream out;
        std::filesystem::path path;
    };
    std::unique_ptr<Incoming> fin_;
    std::vector<std::filesystem::path> got_;
};

}  // namespace varokan::remote_help
