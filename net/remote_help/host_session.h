// One remote-help session on the helped computer: the screen sent to the viewer as JPEG
// pieces of the changed regions, at most two pictures ahead of its acknowledgements, at a
// size that follows the viewer's window and a quality that follows its delay; the viewer's
// mouse and keys injected; statistics every 2 s.
//
// Threads: `run` on the join thread; it starts and joins the reader and the statistics
// thread. `stop` from any thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "channel.h"
#include "platform/clipboard.h"
#include "platform/input_injection.h"
#include "platform/screen_grab.h"

namespace varokan::remote_help {

inline constexpr const char* kDeskVersion = "1.2";

struct DeskLevel {
    int quality;
    double scale;
};
inline constexpr DeskLevel kDeskLevels[5] = {{30, 0.6}, {42, 0.75}, {55, 0.9}, {68, 1.0}, {82, 1.0}};

// Counts of the injected input of every session: calls, accepted, refused calls logged.
struct DeskInjectCounts {
    std::atomic<long> n{0};
    std::atomic<long> ok{0};
    std::atomic<long> err{0};  // -1 once a call was refused (X gives no error code)
};
DeskInjectCounts& desk_inject_counts();

// What a session takes from the machine; tests hand in doubles.
struct HostSessionTools {
    std::function<std::unique_ptr<platform::ScreenGrabber>()> make_grabber;
    // Null: input is counted and dropped.
    std::function<std::unique_ptr<platform::InputInjector>()> make_injector;
    // This computer's clipboard, shared by every session of the process; null: a text from
    // the viewer is only kept, nothing is watched and nothing pasted.
    std::shared_ptr<platform::Clipboard> clipboard;
    // Pause between two looks at the clipboard (0.6 s).
    double clip_seconds = 0.6;
    // Pause of the frame loop when nothing limits it (0.05 s); tests keep it.
    double pass_seconds = 0.05;
};

using DeskSize = std::pair<int, int>;

class HostSession {
  public:
    using FileCallback = std::function<void(const std::string& name, const std::string& path)>;

    HostSession(std::unique_ptr<Chan> ch, std::string name, FileCallback on_file,
                HostSessionTools tools);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // The whole session on the calling thread; never throws.
    void run();
    // Ends the session; any thread, more than once.
    void stop();
    bool alive() const { return alive_; }

    // The frame size for a `w` × `h` screen at `level` in a viewer window `view`.
    static DeskSize frame_size(int level, DeskSize view, int w, int h);

    // The files copied on this computer, sent on the viewer's "G" (set by the clipboard
    // watcher from the last non-empty list copied).
    void set_host_files(std::vector<std::filesystem::path> files);
    std::vector<std::filesystem::path> host_files();
    // The private folder (0700) this session's pasted batches land in; empty until the first.
    std::filesystem::path paste_root() const { return paste_root_; }

    int level() const { return level_; }
    long frames() const { return frames_; }
    long received() const { return rx_; }

  private:
    void start_threads();
    void frame_loop();
    // False when the pass is to end at once (two pictures on the way).
    bool wait_for_room(std::unique_ptr<platform::RgbImage>& prev);
    void send_picture(const platform::RgbImage& img, std::unique_ptr<platform::RgbImage>& prev);
    void send_info();
    void on_ack();
    void stats_loop();
    void reader();
    void handle(const Frame& f);
    void inject_mouse(const Bytes& data);
    void inject_key(uint16_t vk, bool down);
    double since_start() const;
    void file_begins(const Bytes& data);
    void file_ends();
    void paste(const Bytes& data);
    void start_host_files();
    // Clipboard changes on this computer sent to the viewer: a copied file list as "L", a
    // text as "C"; the session's own writes and the text last exchanged are not sent back.
    void clip_watch();
    void clip_watch_once(uint32_t& last);
    void clip_from_viewer(const std::string& text);
    // Remembers the change counter right after this session wrote the clipboard.
    void note_own_clip_write();
    void send_host_files(std::vector<std::filesystem::path> files);
    std::filesystem::path batch_folder(const std::string& batch);

    std::unique_ptr<Chan> ch_;
    std::string name_;
    FileCallback on_file_;
    HostSessionTools tools_;
    std::unique_ptr<platform::InputInjector> injector_;

    std::atomic<bool> alive_{true};
    std::atomic<int> mode_{3};
    std::atomic<int> level_{3};
    std::mutex m_;
    // Held by stop while it ends and says so, so the loop's end cannot close the channel
    // between the two.
    std::mutex stop_lock_;
    std::condition_variable cv_;
    int inflight_ = 0;
    std::deque<double> sent_at_;
    double rtt_ = 0.15;
    std::atomic<int> size_w_{0}, size_h_{0};
    std::atomic<int> fw_{0}, fh_{0};
    std::atomic<int> view_w_{0}, view_h_{0};
    std::atomic<bool> force_{false};
    std::atomic<long> rx_{0}, frames_{0}, bytes_{0};
    std::atomic<double> last_input_{-1e9};
    // The text last sent to or received from the viewer, and the change counter right after
    // this session's own last write; shared by the reader and the clipboard watcher.
    std::mutex clip_m_;
    std::string clip_last_;
    std::optional<uint32_t> clip_seq_mine_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::thread reader_thread_, stats_thread_, files_thread_, clip_thread_;

    // The file coming from the viewer.
    struct Incoming {
        std::ofstream out;
        std::filesystem::path path;
        std::string name;
        bool paste = false;
    };
    std::unique_ptr<Incoming> fin_;
    std::map<std::string, std::filesystem::path> batches_;
    std::filesystem::path paste_root_;
    std::mutex files_lock_;
    std::vector<std::filesystem::path> host_files_;
    // One transfer of this computer's files at a time: two senders would mix their files.
    std::atomic<bool> sending_{false};
};

}  // namespace varokan::remote_help
