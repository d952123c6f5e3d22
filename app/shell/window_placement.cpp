// Where windows go: secondary windows reopen where the user left them (remembered per
// window key in ui_state.json of the data folder), the main window is cleared between
// screens and switches between full screen and a maximised window.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/desktop/native_window.h"
#include "app/main_window.h"
#include "app/shell/window_places.h"
#include "platform/monitors.h"
#include "splash/splash.h"
#include "store/editions.h"
#include "store/file_bytes.h"
#include "store/json_text.h"
#include "store/store_interface.h"
#include "ui/keepers.h"

namespace varokan::app {

namespace fs = std::filesystem;

namespace {

// The file's object; anything unreadable, not JSON or not an object reads as empty.
Record read_state_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Record::object();
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return Record::object();
    Record parsed = json_or(text.str(), Record::object());  // also refuses ill-formed UTF-8
    return parsed.is_object() ? parsed : Record::object();
}

// The remembered geometry of `key`, or none when the "win" map has no usable text.
std::optional<std::string> remembered(const Record& state, const std::string& key) {
    if (!state.contains("win") || !state["win"].is_object()) return std::nullopt;
    const Record& win = state["win"];
    if (!win.contains(key) || win[key].is_null()) return std::nullopt;
    std::string text = text_of(win[key]);
    if (text.empty()) return std::nullopt;
    return text;
}

constexpr long long MAX_SIDE = 1000000;

// floor(-w / 2) for w >= 0 (C++ division truncates toward zero).
long long floor_half_negated(long long w) { return -(w / 2) - (w % 2); }

}  // namespace

std::string ui_state_path() {
    return (fs::path(data_dir()) / "ui_state.json").string();
}

Record& MainWindow::_ui_state() {
    if (!_ui_state_cache.is_object()) _ui_state_cache = read_state_file(ui_state_path());
    return _ui_state_cache;
}

void MainWindow::_ui_state_save() {
    // A half-written file must never replace a good one (see write_file_atomic); a failed
    // write leaves the old file and keeps the change in memory.
    try {
        write_file_atomic(ui_state_path(), json_line(_ui_state()));
    } catch (const std::exception&) {
    }
}

bool win_remember(AppContext& ctx, ui::Window* win, const std::string& key,
                  const std::string& default_) {
    if (auto* window = dynamic_cast<MainWindow*>(&ctx)) return win_remember(*window, win, key, default_);
    win->geometry(default_);
    return false;
}

bool win_remember(MainWindow& window, ui::Window* win, const std::string& key,
                  const std::string& default_) {
    bool applied = false;
    if (auto text = remembered(window._ui_state(), key)) {
        static const std::regex form(R"((\d+)x(\d+)\+(-?\d+)\+(-?\d+))");
        std::smatch m;
        if (std::regex_match(*text, m, form)) {
            try {
                const long long w = std::stoll(m[1]), h = std::stoll(m[2]);
                const long long x = std::stoll(m[3]), y = std::stoll(m[4]);
                const platform::ScreenSize screen =
                    window.os().monitors->screen_size(native_window(window.path()));
                const long long sw = screen.width, sh = screen.height;
                // The width is kept in the window's logical units; the position and the
                // screen are in screen pixels, so the half-width test uses screen pixels.
                // Sizes beyond any screen are not usable (nor representable as Tk sizes).
                if (w > MAX_SIDE || h > MAX_SIDE) throw std::out_of_range("size");
                const long long w_screen = win->px(static_cast<double>(w));
                // At least about half of the window lies right of the left edge, its left
                // edge more than 80 px inside the right edge, its top on the screen and more
                // than 80 px above the bottom.
                if (floor_half_negated(w_screen) < x && x < sw - 80 && 0 <= y && y < sh - 80) {
                    win->geometry(std::to_string(w) + "x" + std::to_string(h) + "+" +
                                  std::to_string(x) + "+" + std::to_string(y));
                    applied = true;
                }
            } catch (const std::out_of_range&) {
                // Numbers beyond any screen: the value is not usable.
            }
        }
    }
    if (!applied) win->geometry(default_);

    // Every move or resize restarts the wait, so a drag costs one write once it rests.
    auto pending = std::make_shared<std::string>();
    win->bind(
        "<Configure>",
        [&window, win, key, pending](const ui::Event& e) {
            if (e.widget != win->path()) return ui::Flow::Go;  // a child widget changed size
            if (!pending->empty()) win->after_cancel(*pending);
            *pending = win->after(WIN_SAVE_DELAY_MS, [&window, win, key, pending] {
                pending->clear();
                try {
                    if (!win->exists()) return;
                    Record& state = window._ui_state();
                    if (!state.contains("win") || !state["win"].is_object())
                        state["win"] = Record::object();
                    state["win"][key] = win->geometry();
                    window._ui_state_save();
                } catch (...) {
                    // The window went away meanwhile: nothing to record.
                }
            });
            return ui::Flow::Go;
        },
        true);
    return applied;
}

void MainWindow::_reset_window() {
    std::set<std::string> keep;
    if (std::string curtain = _curtain_win(); !curtain.empty()) keep.insert(curtain);
    // The launch splash is a window of the same interpreter here; it closes on its own.
    if (splash::Splash* launch = splash::launch_splash()) keep.insert(launch->win());

    // Children made through the widget layer end with their objects ...
    std::vector<ui::Widget*> doomed;
    for (const auto& child : children())
        if (!keep.count(child->path())) doomed.push_back(child.get());
    for (ui::Widget* w : doomed) w->destroy();
    // ... and windows Tk made by itself (its dialogs) are destroyed in Tk; the widget
    // layer's hidden keepers stay.
    ui::Tk& tk = ui::Tk::get();
    for (const std::string& p : ui::split_list(tk.call({"winfo", "children", "."})))
        if (!keep.count(p) && !ui::is_keeper(p)) tk.call({"destroy", p});

    sidebar = nullptr;
    content = nullptr;
    login_frame = nullptr;
    for (int i = 0; i <= 3; ++i) {
        columnconfigure(i, Record{{"weight", 0}, {"minsize", 0}});
        rowconfigure(i, Record{{"weight", 0}, {"minsize", 0}});
    }
}

void MainWindow::_maximize() {
    try {
        if (ui::Window::state() != "zoomed") ui::Window::state("zoomed");
    } catch (const ui::TclError&) {
    }
}

void MainWindow::_set_fullscreen(bool on) {
    try {
        fullscreen(on);
    } catch (const ui::TclError&) {
    }
    if (!on) {
        _maximize();
        // The window manager may still be leaving full screen: maximise once more.
        after(60, [this] { _maximize(); });
    }
}

void MainWindow::_toggle_fullscreen() {
    bool on = true;
    try {
        on = !fullscreen();
    } catch (const ui::TclError&) {
    }
    if (store) store->set_meta("ui_fullscreen", on ? "1" : "0");
    _set_fullscreen(on);
    if (sidebar && sidebar->exists()) _build_sidebar();
}

void MainWindow::_minimize() {
    try {
        if (fullscreen()) {
            fullscreen(false);
            _restore_fs = true;  // the <Map> handler returns to full screen
        }
        iconify();
    } catch (const ui::TclError&) {
    }
}

}  // namespace varokan::app
