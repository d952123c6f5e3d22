/*
 * Shows another computer's screen in a Tk window and sends this user's mouse, keys, clipboard text
 * and files to it. A receiver thread runs the viewer, whose callbacks only store news in the
 * mutex-guarded shared_; render(), a timer round on the window thread, picks the news up, redraws
 * and updates the labels. A second thread sends files and reports through the same shared state,
 * so neither thread touches Tk. Mouse positions go back through map_, which draw() sets with each
 * picture. The destructor closes the viewer before it joins the threads.
 */
#include "remote_view_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "net/remote_help/desk_picture.h"
#include "net/remote_help/desk_setup.h"
#include "platform/input_injection.h"
#include "store/text_fold.h"
#include "ui/dialogs.h"
#include "ui/images.h"

namespace varokan::app::remote_view {

namespace {

constexpr const char* kRvBarBg = "#141b17";
constexpr const char* kRvMuted = "#8da096";
constexpr const char* kRvChosen = "#16a34a";
constexpr const char* kRvButtonBg = "#1f2a24";
// The pause between two rounds of render(), so at most 40 pictures a second are drawn.
constexpr int kRvTickMs = 25;

ui::Tk& rv_tk() { return ui::Tk::get(); }

// Fills in the tools the caller left empty, so the rest of the class can call these without a
// check. clip_files gets no default, which is why on_key() tests it before use.
RemoteViewTools rv_with_defaults(RemoteViewTools t) {
    if (!t.clip_get)
        t.clip_get = []() -> std::optional<std::string> {
            std::string text = ui::clipboard_get();
            // An empty clipboard counts as no text, so it is never taken for a new copy to send.
            if (text.empty())
                return std::nullopt;
            return text;
        };
    if (!t.clip_set)
        t.clip_set = [](const std::string& text) { ui::clipboard_set(text); };
    if (!t.choose_files)
        t.choose_files = [](const std::string& parent) {
            std::string chosen = rv_tk().call({"tk_getOpenFile", "-multiple", "1", "-parent", parent, "-title",
                                            "Göndəriləcək fayl(lar)"});
            std::vector<std::string> out;
            // The dialog answers with a Tcl list. Taking it apart with llength and lindex keeps
            // names with blanks whole, and a cancelled dialog gives a length of 0 and so an empty
            // vector.
            std::string n = rv_tk().call({"llength", chosen});
            for (int i = 0; i < ui::to_int(n); ++i)
                out.push_back(rv_tk().call({"lindex", chosen, i}));
            return out;
        };
    if (!t.now)
        t.now = [] {
            // A steady clock, because the callers compare differences; a change of the system time
            // must not stall or hurry the timers.
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    return t;
}

// The picture with a fourth, opaque byte a pixel, as Tk photos take it.
std::vector<unsigned char> remote_view_rgba(const platform::RgbImage& img) {
    // The cast comes first so that the product is worked out in size_t and not in int. The source
    // must hold exactly three bytes a pixel with no padding between rows.
    std::vector<unsigned char> out(static_cast<size_t>(img.width) * img.height * 4);
    const uint8_t* s = img.rgb.data();
    unsigned char* d = out.data();
    for (size_t i = 0, n = static_cast<size_t>(img.width) * img.height; i < n; ++i, s += 3, d += 4) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 255;
    }
    return out;
}

// The field as text for a label: "0" when missing or null, a string without its quotes, and
// anything else as its JSON form.
std::string remote_view_number(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return "0";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

// Fits an iw × ih picture into a cw × ch canvas without distortion and returns the scale with the
// offset that centres it. A 1920 × 1080 picture in 960 × 600 gets k = min(0.5, 0.556) = 0.5, a
// size of 960 × 540 and the offset 0, 30. iw and ih must be above zero, as they are divided by;
// the canvas may be smaller than one pixel.
RemoteViewMap remote_view_fit(int cw, int ch, int iw, int ih, int* nw, int* nh) {
    cw = std::max(1, cw);
    ch = std::max(1, ch);
    double k = std::min(static_cast<double>(cw) / iw, static_cast<double>(ch) / ih);
    // Close to full size the picture is shown unscaled, which keeps it sharp and spares the
    // resize. It may then overhang a little: 1000 wide in a canvas of 980 gives k = 0.98, taken as
    // 1, and an x offset of -10.
    if (k > 0.97 && k < 1.03)
        k = 1.0;
    *nw = std::max(1, static_cast<int>(iw * k));
    *nh = std::max(1, static_cast<int>(ih * k));
    // The spare room can be negative after the rounding to 1. floor() rounds -5 / 2 down to -3,
    // where an integer division would give -2.
    auto half = [](int spare) { return static_cast<int>(std::floor(spare / 2.0)); };
    return {k, half(cw - *nw), half(ch - *nh)};
}

// The tools get their defaults before build(), which already reads the clipboard through them.
RemoteViewWindow::RemoteViewWindow(const std::string& master, std::shared_ptr<remote_help::Viewer> viewer,
                                   RemoteViewTools tools, const std::string& title)
    : viewer_(std::move(viewer)), tools_(rv_with_defaults(std::move(tools))) {
    build(master, title);
}

// The order matters: close() ends the viewer first, since joining the receiver waits until its
// run() returns. The command names are forgotten only after the widgets that refer to them are
// gone.
RemoteViewWindow::~RemoteViewWindow() {
    close();
    // render() clears tick_ on entry, so a name still here is a round that waits and whose
    // callback holds this object.
    if (!tick_.empty())
        rv_tk().after_cancel(tick_);
    if (!vs_.empty())
        rv_tk().after_cancel(vs_);
    if (receiver_.joinable())
        receiver_.join();
    join_worker();
    for (const std::string& name : commands_)
        rv_tk().forget(name);
    if (photo_made_)
        rv_tk().try_call({"image", "delete", photo_});
}

void RemoteViewWindow::join_worker() {
    if (worker_.joinable())
        worker_.join();
}

std::string RemoteViewWindow::button(const std::string& text, std::function<void()> fn) {
    std::string cmd = rv_tk().command(std::move(fn), "rv");
    commands_.push_back(cmd);
    // The command was added just above, so the count has grown since the last button and the
    // widget path is new.
    std::string path = bar_ + ".b" + std::to_string(commands_.size());
    rv_tk().call({"button", path, "-text", text, "-command", cmd, "-bg", kRvButtonBg, "-fg", "#e9f0ec",
               "-activebackground", "#2c3a32", "-activeforeground", "#fff", "-relief", "flat", "-padx", 10,
               "-pady", 3, "-font", "{Segoe UI} 9", "-highlightthickness", 0, "-bd", 0});
    // Packed from the right, so the button made first stands outermost and later ones line up to
    // its left.
    rv_tk().call({"pack", path, "-side", "right", "-padx", 3});
    return path;
}

void RemoteViewWindow::bind(const std::string& widget, const std::string& event, ui::EventCallback fn) {
    std::string cmd = rv_tk().event_command(std::move(fn), "rv");
    // Remembered so that the destructor can remove the command from the interpreter.
    commands_.push_back(cmd);
    rv_tk().call({"bind", widget, event, ui::Tk::bind_script(cmd)});
}

void RemoteViewWindow::build(const std::string& master, const std::string& title) {
    // Numbers the windows of this process, so that several can be open at once without sharing a
    // widget path or a photo name.
    static int count = 0;
    // Children of the root are named ".x", so the root's own "." must not be put in front.
    std::string base = master == "." ? "" : master;
    win_ = base + ".remoteview" + std::to_string(++count);
    photo_ = "remoteview_photo" + std::to_string(count);
    rv_tk().call({"toplevel", win_, "-bg", "#0b0f0d"});
    rv_tk().call({"wm", "title", win_, title});
    int sw = ui::to_int(rv_tk().call({"winfo", "screenwidth", win_}));
    int sh = ui::to_int(rv_tk().call({"winfo", "screenheight", win_}));
    // Four fifths of the screen each way, a tenth in from the left and a twentieth from the top:
    // 1536x864+192+54 on a 1920 × 1080 screen.
    rv_tk().call({"wm", "geometry", win_,
               std::to_string(static_cast<int>(sw * 0.8)) + "x" + std::to_string(static_cast<int>(sh * 0.8)) + "+" +
                   std::to_string(static_cast<int>(sw * 0.1)) + "+" + std::to_string(static_cast<int>(sh * 0.05))});
    bar_ = win_ + ".bar";
    cv_ = win_ + ".cv";
    rv_tk().call({"frame", bar_, "-bg", kRvBarBg});
    rv_tk().call({"pack", bar_, "-side", "top", "-fill", "x"});
    rv_tk().call({"canvas", cv_, "-bg", "#0b0f0d", "-highlightthickness", 0, "-cursor", "arrow"});
    rv_tk().call({"pack", cv_, "-side", "top", "-fill", "both", "-expand", 1});
    try {
        // What is on the clipboard when the window opens counts as known, so sync_clipboard() does
        // not send it; only a later copy goes over.
        clip_local_ = tools_.clip_get();
    } catch (...) {
        clip_local_.reset();
    }
    lbl_ = bar_ + ".lbl";
    stl_ = bar_ + ".stl";
    rv_tk().call({"label", lbl_, "-text", "  Qoşulub", "-fg", "#4ade80", "-bg", kRvBarBg, "-font", "{Segoe UI} 10 bold"});
    rv_tk().call({"pack", lbl_, "-side", "left", "-padx", 6, "-pady", 4});
    rv_tk().call({"label", stl_, "-text", "", "-fg", kRvMuted, "-bg", kRvBarBg, "-font", "{Segoe UI} 9"});
    rv_tk().call({"pack", stl_, "-side", "left", "-padx", 10});
    button("✕  Bağla", [this] { close(); });
    button("⛶  Tam ekran (F11)", [this] { toggle_full(); });
    button("↻", [this] { viewer_->refresh(); });
    button("📁  Fayl göndər", [this] { send_file(); });
    // Made without button() because it must stay hidden: show_host_files() packs it when the host
    // offers files.
    hf_btn_ = bar_ + ".hostfiles";
    std::string hf_cmd = rv_tk().command([this] { get_host_files(); }, "rv");
    commands_.push_back(hf_cmd);
    rv_tk().call({"button", hf_btn_, "-text", "", "-command", hf_cmd, "-bg", "#2563eb", "-activebackground", "#1d4ed8",
               "-fg", "#fff", "-activeforeground", "#fff", "-relief", "flat", "-padx", 10, "-pady", 3, "-font",
               "{Segoe UI} 9 bold", "-highlightthickness", 0, "-bd", 0});
    // Packing runs from right to left, so on screen this reads Avto, Aşağı, Orta, Yüksək, with the
    // caption packed afterwards to their left.
    for (auto [level, text] : std::vector<std::pair<int, const char*>>{{2, "Yüksək"}, {1, "Orta"}, {0, "Aşağı"}, {3, "Avto"}})
        qbtns_[level] = button(text, [this, level] { set_q(level); });
    std::string caption = bar_ + ".q";
    rv_tk().call({"label", caption, "-text", "Keyfiyyət:", "-fg", kRvMuted, "-bg", kRvBarBg, "-font", "{Segoe UI} 9"});
    rv_tk().call({"pack", caption, "-side", "right"});
    // Starts on "Avto"; it comes after the loop because set_q() also colours the buttons in
    // qbtns_.
    set_q(3);

    bind(cv_, "<Motion>", [this](const ui::Event& e) { on_move(e); return ui::Flow::Go; });
    // In on_btn() the kind 1 is a press and 2 a release; on_move() sends 0 and on_wheel() 3
    // through the same viewer call.
    for (int n = 1; n <= 3; ++n) {
        bind(cv_, "<ButtonPress-" + std::to_string(n) + ">", [this](const ui::Event& e) { on_btn(e, 1); return ui::Flow::Go; });
        bind(cv_, "<ButtonRelease-" + std::to_string(n) + ">", [this](const ui::Event& e) { on_btn(e, 2); return ui::Flow::Go; });
    }
    // X11 reports the wheel as buttons 4 (away from the user) and 5; the host takes 120 a notch.
    bind(cv_, "<ButtonPress-4>", [this](const ui::Event& e) { on_wheel(e, 120); return ui::Flow::Go; });
    bind(cv_, "<ButtonPress-5>", [this](const ui::Event& e) { on_wheel(e, -120); return ui::Flow::Go; });
    bind(cv_, "<MouseWheel>", [this](const ui::Event& e) { on_wheel(e, e.delta); return ui::Flow::Go; });
    // Bound to the toplevel, so keys arrive whichever child has the focus. Break keeps Tk's later
    // bindings, such as moving the focus with Tab, from acting on them too.
    bind(win_, "<KeyPress>", [this](const ui::Event& e) { on_key(e, true); return ui::Flow::Break; });
    bind(win_, "<KeyRelease>", [this](const ui::Event& e) { on_key(e, false); return ui::Flow::Break; });
    std::string close_cmd = rv_tk().command([this] { close(); }, "rv");
    commands_.push_back(close_cmd);
    rv_tk().call({"wm", "protocol", win_, "WM_DELETE_WINDOW", close_cmd});
    bind(cv_, "<Configure>", [this](const ui::Event&) { on_cfg(); return ui::Flow::Go; });

    // The callbacks are set before the receiver starts, so no early news is missed and none is
    // assigned while that thread may call it.
    hook_viewer();
    // The thread holds its own share of the viewer and nothing of the window.
    receiver_ = std::thread([v = viewer_] { v->run(); });
    render();
    rv_tk().after(400, [this] { report_size(); });
    rv_tk().call({"focus", "-force", win_});
    rv_tk().call({"focus", cv_});
}

// The callbacks capture the shared state and not the window, and do no more than store a value
// under the lock. Each slot holds one value, so of two that arrive between two rounds only the
// later is shown.
void RemoteViewWindow::hook_viewer() {
    std::shared_ptr<Shared> s = shared_;
    auto store = [s](auto member) {
        return [s, member](const auto& value) {
            std::lock_guard<std::mutex> hold(s->m);
            (*s).*member = value;
        };
    };
    viewer_->on_frame = [s] {
        std::lock_guard<std::mutex> hold(s->m);
        s->dirty = true;
    };
    viewer_->on_info = store(&Shared::info);
    viewer_->on_end = store(&Shared::end);
    viewer_->on_clip = store(&Shared::clip_in);
    viewer_->on_note = store(&Shared::note);
    viewer_->on_hostfiles = store(&Shared::hostfiles);
}

// Notes from the window and from the threads share one slot, and the last one written before the
// next round wins. It takes the lock itself, so it must not be called with shared_->m held.
void RemoteViewWindow::put_note(const std::string& text) {
    std::lock_guard<std::mutex> hold(shared_->m);
    shared_->note = text;
}

void RemoteViewWindow::set_q(int level) {
    viewer_->quality(level);
    for (const auto& [l, path] : qbtns_)
        rv_tk().call({path, "configure", "-bg", l == level ? kRvChosen : kRvButtonBg});
}

void RemoteViewWindow::toggle_full() {
    full_ = !full_;
    rv_tk().call({"wm", "attributes", win_, "-fullscreen", full_ ? 1 : 0});
}

void RemoteViewWindow::close() {
    if (closed_)
        return;
    // Set before anything else, so that a second call from the button, the window manager or the
    // destructor returns at once and a timer that still fires finds the window closed.
    closed_ = true;
    viewer_->close();
    // try_call, because the Tk window may already have gone, for example with its parent.
    rv_tk().try_call({"destroy", win_});
}

void RemoteViewWindow::send_file() {
    std::vector<std::string> chosen = tools_.choose_files(win_);
    if (chosen.empty())
        return;
    send_paths(chosen, false);
}

void RemoteViewWindow::send_paths(const std::vector<std::string>& paths, bool paste) {
    // One sending at a time; a new request is turned down with a note and not queued.
    if (viewer_->sending()) {
        put_note("✗ Əvvəlki göndərmə hələ bitməyib — bir az gözləyin.");
        return;
    }
    // A worker that has finished is still joinable, and assigning a new thread over it would end
    // the program.
    join_worker();
    std::vector<std::filesystem::path> list(paths.begin(), paths.end());
    std::shared_ptr<Shared> s = shared_;
    worker_ = std::thread([v = viewer_, s, list, paste] {
        auto note = [s](const std::string& text) {
            std::lock_guard<std::mutex> hold(s->m);
            s->note = text;
        };
        // An exception that left the thread function would end the program, so the error becomes a
        // note, cut to 80 characters to fit the bar.
        try {
            v->send_files(list, paste, [&](uintmax_t done, uintmax_t total, const std::string& name) {
                // The total is taken as at least 1, so an empty file does not divide by zero. 512
                // of 2048 bytes show as 25%.
                note("⬆ " + name + ": " + std::to_string(done * 100 / std::max<uintmax_t>(1, total)) + "%");
            });
        } catch (const std::exception& e) {
            note("✗ " + cut_chars(e.what(), 80));
        }
    });
}

void RemoteViewWindow::get_host_files() {
    viewer_->request_files();
    // The offer has been taken up, so the button goes until the host reports copied files again.
    rv_tk().call({"pack", "forget", hf_btn_});
    put_note("⬇ Fayllar alınır…");
}

// Asks for a redraw of the current picture even though no new one has come, as a resized canvas
// needs.
void RemoteViewWindow::frame() {
    std::lock_guard<std::mutex> hold(shared_->m);
    shared_->dirty = true;
}

// One round of the window. The steps that may leave a note come before the note is picked up, so
// theirs shows in this round and not the next. The next round is ordered only at the end, so two
// never overlap.
void RemoteViewWindow::render() {
    tick_.clear();
    if (closed_)
        return;
    take_session_news();
    double t = tools_.now();
    sync_clipboard(t);
    show_host_files();
    std::optional<std::string> note;
    {
        std::lock_guard<std::mutex> hold(shared_->m);
        note.swap(shared_->note);
    }
    if (note && !note->empty()) {
        note_txt_ = *note;
        note_t_ = t;
    }
    refresh_stats(t);
    bool dirty;
    {
        std::lock_guard<std::mutex> hold(shared_->m);
        dirty = shared_->dirty;
        // Cleared before drawing: a picture that arrives during draw() sets the flag again and is
        // drawn in the next round.
        shared_->dirty = false;
    }
    if (dirty)
        draw();
    tick_ = rv_tk().after(kRvTickMs, [this] { render(); });
}

void RemoteViewWindow::take_session_news() {
    std::optional<nlohmann::json> info;
    std::optional<std::string> end, clip_in;
    {
        // The news is swapped out and the lock released before any Tk call, so the threads are not
        // held up. put_note() below takes the same mutex, which cannot be locked twice by one
        // thread.
        std::lock_guard<std::mutex> hold(shared_->m);
        info.swap(shared_->info);
        end.swap(shared_->end);
        clip_in.swap(shared_->clip_in);
    }
    if (info && info->is_object() && !info->empty()) {
        std::string name = info->value("name", "");
        // A host that gives no name is shown by its grouped ID.
        if (name.empty())
            name = remote_help::desk_pretty_id(viewer_->target());
        rv_tk().call({lbl_, "configure", "-text",
                   "  Qoşulub: " + name + "  ·  " + remote_view_number(*info, "w") + "×" + remote_view_number(*info, "h")});
    }
    if (end && !end->empty())
        rv_tk().call({lbl_, "configure", "-text", "  " + *end, "-fg", "#f87171"});
    if (clip_in) {
        // Recorded on both sides of the comparison in sync_clipboard(), so that text received from
        // the host is not sent straight back to it.
        clip_remote_ = *clip_in;
        clip_local_ = *clip_in;
        try {
            tools_.clip_set(*clip_in);
        } catch (...) {
        }
        put_note("📋 Qarşı tərəfdən kopyalandı");
    }
}

void RemoteViewWindow::sync_clipboard(double t) {
    // Rounds come about every 25 ms, but the clipboard is read only after more than 0.7 s, since
    // each reading may have to ask another program.
    if (t - clip_t_ <= 0.7)
        return;
    clip_t_ = t;
    std::optional<std::string> text;
    // A clipboard that cannot be read counts as having no text and is tried again at the next
    // turn.
    try {
        text = tools_.clip_get();
    } catch (...) {
    }
    if (!text || text->empty() || text == clip_local_)
        return;
    clip_local_ = text;
    // The text last received from the other side is not returned to it; it is only noted as the
    // current one.
    if (text == clip_remote_)
        return;
    viewer_->clip(*text);
    put_note("📋 Mətn qarşı tərəfə köçürüldü (orada Ctrl+V)");
}

void RemoteViewWindow::show_host_files() {
    std::optional<nlohmann::json> files;
    {
        std::lock_guard<std::mutex> hold(shared_->m);
        files.swap(shared_->hostfiles);
    }
    if (!files || !files->is_object() || files->empty())
        return;
    rv_tk().call({hf_btn_, "configure", "-text", "📥  Kopyalanmış faylları al (" + remote_view_number(*files, "n") + ")"});
    rv_tk().call({"pack", hf_btn_, "-side", "right", "-padx", 3});
    std::string names;
    auto list = files->find("names");
    if (list != files->end() && list->is_array())
        for (const auto& n : *list) {
            if (!names.empty())
                names += ", ";
            names += n.is_string() ? n.get<std::string>() : n.dump();
        }
    put_note("📋 Qarşı tərəfdə fayl kopyalandı: " + cut_chars(names, 60));
}

// Rewrites the status text about once a second. A note stands in front of the figures for 6
// seconds after its pickup, as in "⬇ Fayllar alınır…   kadr 120 · 850 kbit/s · gecikmə 35 ms".
void RemoteViewWindow::refresh_stats(double t) {
    if (t - stat_t_ <= 1)
        return;
    stat_t_ = t;
    std::string text;
    if (t - note_t_ < 6 && !note_txt_.empty())
        text = note_txt_ + "   ";
    text += "kadr " + std::to_string(viewer_->frames());
    nlohmann::json stats = viewer_->stats();
    if (stats.is_object() && !stats.empty())
        text += " · " + remote_view_number(stats, "kbps") + " kbit/s · gecikmə " + remote_view_number(stats, "rtt") + " ms";
    rv_tk().call({stl_, "configure", "-text", text});
}

void RemoteViewWindow::draw() {
    std::optional<platform::RgbImage> snap = viewer_->snapshot();
    int cw = ui::to_int(rv_tk().call({"winfo", "width", cv_})), ch = ui::to_int(rv_tk().call({"winfo", "height", cv_}));
    // Before the first picture there is nothing to draw; the check also keeps a zero size out of
    // the division in remote_view_fit().
    if (!snap || snap->width <= 0 || snap->height <= 0)
        return;
    int nw, nh;
    // Kept for to_remote(), so clicks are converted with the scale and offset of the picture that
    // is on screen.
    map_ = remote_view_fit(cw, ch, snap->width, snap->height, &nw, &nh);
    platform::RgbImage shown = nw != snap->width || nh != snap->height ? remote_help::desk_resize(*snap, nw, nh)
                                                                       : std::move(*snap);
    std::vector<unsigned char> rgba = remote_view_rgba(shown);
    ui::put_photo(photo_, shown.width, shown.height, rgba.data());
    photo_made_ = true;
    // The old image item goes first; otherwise each picture would add another item to the canvas.
    rv_tk().call({cv_, "delete", "all"});
    rv_tk().call({cv_, "create", "image", map_.ox, map_.oy, "-image", photo_, "-anchor", "nw"});
}

// Dragging the window's edge brings a stream of these events. Each asks for a redraw, but the size
// report is put off again every time and leaves 300 ms after the last.
void RemoteViewWindow::on_cfg() {
    frame();
    if (!vs_.empty())
        rv_tk().after_cancel(vs_);
    vs_ = rv_tk().after(300, [this] { report_size(); });
}

void RemoteViewWindow::report_size() {
    vs_.clear();
    if (closed_)
        return;
    viewer_->view_size(ui::to_int(rv_tk().call({"winfo", "width", cv_})), ui::to_int(rv_tk().call({"winfo", "height", cv_})));
}

// Undoes the scaling and centring of remote_view_fit(). With k = 0.5 and the offset 0, 30 the
// canvas point 480, 300 becomes 960, 540. Points in the margins give values below zero or past the
// picture's size.
std::pair<double, double> RemoteViewWindow::to_remote(const ui::Event& e) const {
    return {(e.x - map_.ox) / map_.k, (e.y - map_.oy) / map_.k};
}

void RemoteViewWindow::on_move(const ui::Event& e) {
    double t = tools_.now();
    // At most one move every 25 ms; one 25 ms after the last passes (the margin is for the
    // clock's rounding).
    if (t - last_move_ < 0.025 - 1e-9)
        return;
    last_move_ = t;
    auto [x, y] = to_remote(e);
    viewer_->mouse(0, 0, x, y);
}

void RemoteViewWindow::on_btn(const ui::Event& e, int kind) {
    // The press carries its own position, so it lands in the right place even if on_move() dropped
    // the last movement.
    auto [x, y] = to_remote(e);
    int b = e.button >= 1 && e.button <= 3 ? e.button : 1;
    viewer_->mouse(kind, b, x, y);
    rv_tk().call({"focus", cv_});
}

void RemoteViewWindow::on_wheel(const ui::Event& e, int delta) {
    auto [x, y] = to_remote(e);
    viewer_->mouse(3, 0, x, y, delta);
}

void RemoteViewWindow::on_key(const ui::Event& e, bool down) {
    // The press of F11 switches full screen here and is not passed to the host.
    if (e.keysym == "F11" && down) {
        toggle_full();
        return;
    }
    uint16_t vk = platform::windows_vk_for_key(e.keysym, e.keycode);
    // Ctrl+V (0x56 is the V key, state bit 4 is Control) with files on this clipboard sends the
    // files in place of the key. The release is swallowed as well while files are found, so the
    // host does not get one without its press.
    if (vk == 0x56 && (e.state & 4) && tools_.clip_files) {
        std::vector<std::string> files;
        // If the clipboard's files cannot be read, the list stays empty and the key goes to the
        // host like any other.
        try {
            files = tools_.clip_files();
        } catch (...) {
        }
        if (!files.empty()) {
            if (down) {
                send_paths(files, true);
                put_note("⬆ " + std::to_string(files.size()) + " element göndərilir — qarşı tərəfdə yapışdırılacaq");
            }
            return;
        }
    }
    // Keys without a Windows key code come back as 0 and are not sent.
    if (vk != 0)
        viewer_->key(vk, down);
}

}  // namespace varokan::app::remote_view
