// The window of the side that gives remote help: the helped computer's screen fitted into a
// canvas under a toolbar (quality, refresh, full screen, files, the host's copied files),
// the mouse and keys forwarded, clipboard text kept in step both ways, files sent by the
// toolbar or by Ctrl+V of copied files.
//
// Threads: built and driven on the window thread. The viewer's receive thread and the file
// sending worker only store values in the shared part of the state (one lock, one key at a
// time); the drawing tick reads them every 25 ms. Closing ends the session; the object is
// kept by the program that opened it (no screen of the shop opens one) and may be dropped
// once `closed()` is true; dropping it closes the window and waits for its threads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/remote_help/viewer.h"
#include "ui/tcl.h"

namespace varokan::app::remote_view {

// What the window takes from the desktop; tests hand in doubles.
struct RemoteViewTools {
    // The local clipboard's text, nothing when it holds none or cannot be read.
    std::function<std::optional<std::string>()> clip_get;
    std::function<void(const std::string&)> clip_set;
    // The files copied in the desktop's file manager (text/uri-list of the clipboard);
    // null: Ctrl+V always goes to the host as keys.
    std::function<std::vector<std::string>()> clip_files;
    // The files the user chose to send; empty when cancelled.
    std::function<std::vector<std::string>(const std::string& parent)> choose_files;
    // Seconds on a clock that only goes forward.
    std::function<double()> now;
};

// The drawing's mapping from the remote frame to the canvas.
struct RemoteViewMap {
    double k = 1.0;
    int ox = 0, oy = 0;
};

// The fitted size and place of an `iw` × `ih` frame on a `cw` × `ch` canvas: scale within 3 %
// of 1 drawn at 1, the spare room split evenly (rounded towards minus infinity).
RemoteViewMap remote_view_fit(int cw, int ch, int iw, int ih, int* nw, int* nh);

class RemoteViewWindow {
  public:
    // Builds the window as a child of `master` (a Tk path) around the connected `viewer`,
    // starts its receive loop and the drawing tick.
    RemoteViewWindow(const std::string& master, std::shared_ptr<remote_help::Viewer> viewer,
                     RemoteViewTools tools = {}, const std::string& title = "Varokan Kömək");
    ~RemoteViewWindow();
    RemoteViewWindow(const RemoteViewWindow&) = delete;
    RemoteViewWindow& operator=(const RemoteViewWindow&) = delete;

    // The toolbar's actions.
    void set_q(int level);
    void toggle_full();
    void close();
    void send_file();
    void send_paths(const std::vector<std::string>& paths, bool paste);
    void get_host_files();
    // Draws the latest picture now, fitted to the canvas (the tick does it after a frame).
    void draw_frame() { draw(); }

    // Tk paths of the parts (tests drive them).
    const std::string& win() const { return win_; }
    const std::string& canvas() const { return cv_; }
    const std::string& status_label() const { return lbl_; }
    const std::string& stats_label() const { return stl_; }
    const std::string& host_files_button() const { return hf_btn_; }
    std::string quality_button(int level) const { return qbtns_.at(level); }
    bool closed() const { return closed_; }
    bool full() const { return full_; }
    RemoteViewMap map() const { return map_; }

  private:
    // Values the other threads leave for the tick.
    struct Shared {
        std::mutex m;
        bool dirty = false;
        std::optional<nlohmann::json> info, hostfiles;
        std::optional<std::string> end, clip_in, note;
    };

    void build(const std::string& master, const std::string& title);
    std::string button(const std::string& text, std::function<void()> fn);
    void bind(const std::string& widget, const std::string& event, ui::EventCallback fn);
    void hook_viewer();
    void put_note(const std::string& text);
    void render();
    void take_session_news();
    void sync_clipboard(double t);
    void show_host_files();
    void refresh_stats(double t);
    void draw();
    void frame();
    void report_size();
    void on_cfg();
    std::pair<double, double> to_remote(const ui::Event& e) const;
    void on_move(const ui::Event& e);
    void on_btn(const ui::Event& e, int kind);
    void on_wheel(const ui::Event& e, int delta);
    void on_key(const ui::Event& e, bool down);
    void join_worker();

    std::shared_ptr<remote_help::Viewer> viewer_;
    RemoteViewTools tools_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::string win_, bar_, cv_, lbl_, stl_, hf_btn_, photo_;
    std::map<int, std::string> qbtns_;
    std::vector<std::string> commands_;
    std::thread receiver_, worker_;

    // Window-thread state.
    RemoteViewMap map_;
    bool full_ = false;
    bool closed_ = false;
    bool photo_made_ = false;
    double last_move_ = -1e9;
    std::optional<std::string> clip_local_, clip_remote_;
    double clip_t_ = 0, note_t_ = -1e9, stat_t_ = 0;
    std::string note_txt_;
    std::string vs_;  // the pending size report's timer
    std::string tick_;
};

}  // namespace varokan::app::remote_view
