// Screen switches without a half-built page on show: while a slow page is built, a
// half-transparent cover with "Yüklənir…" lies over the page area. The cover goes up
// before the build and comes off 15 to 150 ms after it; freezes nest and only the
// outermost one puts up or takes away a cover. A safety timer takes a forgotten cover
// away after 2500 ms (a question box opened during the build, for example).
#include <ctime>
#include <fstream>

#include "app/desktop/native_window.h"
#include "app/main_window.h"
#include "app/shell/page_cover.h"
#include "platform/window_paint.h"
#include "store/clock.h"
#include "store/editions.h"
#include "ui/fonts.h"

namespace varokan::app {

namespace {

constexpr int SAFETY_MS = 2500;
constexpr int MIN_SHOWN_MS = 150;
constexpr int MIN_AFTER_MS = 15;
constexpr int PILL_W = 200, PILL_H = 54;

void set_cursor(const std::string& path, const std::string& cursor) {
    try {
        ui::Tk::get().call({path, "configure", "-cursor", cursor});
    } catch (const std::exception&) {
        // The cursor is only a hint.
    }
}

// The error as the log line names it: its kind and its message.
std::string printable(const std::exception& e) {
    if (dynamic_cast<const ui::TclError*>(&e)) return std::string("TclError: ") + e.what();
    return std::string("runtime_error: ") + e.what();
}

}  // namespace

std::string PageCover::curtain_log_path() { return data_dir() + "/kecid_zuvu.log"; }

void PageCover::_freeze(bool on) {
    if (on) {
        const int n = _freeze_n++;
        if (n == 0 && _freeze_slow) {
            _curtain_up();
            set_cursor(w_.path(), "watch");
        }
        return;
    }
    _freeze_n = std::max(0, _freeze_n - 1);
    if (_freeze_n > 0) return;
    if (_freeze_cov) {
        const int e = static_cast<int>((w_.monotonic_seconds() - _freeze_t0) * 1000);
        w_.after(std::max(MIN_AFTER_MS, MIN_SHOWN_MS - e), [this, tok = _freeze_tok] {
            // A cover put up later has its own removal; this one is gone already.
            if (tok == _freeze_tok) _freeze_reset();
        });
    } else {
        set_cursor(w_.path(), "");
    }
}

void PageCover::_freeze_reset() {
    _freeze_n = 0;
    _freeze_tok.reset();
    set_cursor(w_.path(), "");
    if (!_freeze_cov) return;
    const auto cover = *_freeze_cov;
    _freeze_cov.reset();
    try {
        ui::Tk::get().update_idletasks();  // the new page is laid out and drawn while covered
    } catch (const std::exception&) {
    }
    for (const WidgetRef& part : {cover.first, cover.second}) {
        try {
            if (ui::Widget* w = ref_live(&w_, part)) w->destroy();
        } catch (const std::exception&) {
        }
    }
    try {
        // A window without the keyboard takes it back, for the widget the new page last
        // asked it for (its search box, say), not for the window itself.
        ui::Tk& tk = ui::Tk::get();
        if (tk.call({"focus"}).empty()) tk.call({"focus", "-force", tk.call({"focus", "-lastfor", w_.path()})});
        if (w_.till()._pos_alive()) w_.after(10, [this] { w_.till()._focus_search(); });
    } catch (const std::exception&) {
    }
}

void PageCover::_curtain_up() {
    // A cover still waiting for its removal goes first, so that no old cover stays up.
    if (_freeze_cov) {
        for (const WidgetRef& part : {_freeze_cov->first, _freeze_cov->second})
            if (ui::Widget* w = ref_live(&w_, part)) w->destroy();
        _freeze_cov.reset();
    }
    ui::Widget* dim = nullptr;
    ui::Widget* pill = nullptr;
    try {
        const std::string s = w_.ui::Window::state();
        if (s != "normal" && s != "zoomed") return;
        if (!w_.content) return;
        // Measured straight from Tk: a page area whose window is gone is an error here.
        auto measure = [&](const char* what) {
            return std::stoi(ui::Tk::get().call({"winfo", what, w_.content->outer()}));
        };
        const int x = measure("rootx"), y = measure("rooty");
        const int w = measure("width"), h = measure("height");
        if (w < 80 || h < 60) return;
        ui::Tk& tk = ui::Tk::get();
        dim = w_.make<ui::TkWidget>("toplevel",
                                    ui::Words{"-background", "#000000", "-cursor", "watch",
                                              "-borderwidth", 0, "-highlightthickness", 0});
        tk.call({"wm", "overrideredirect", dim->path(), 1});
        tk.call({"wm", "geometry", dim->path(),
                 std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
                     std::to_string(y)});
        try {
            tk.call({"wm", "attributes", dim->path(), "-alpha", 0.45});
        } catch (const ui::TclError&) {
            // Without opacity the cover is plain black; the build still goes on under it.
        }
        const int pw = w_.px(PILL_W), ph = w_.px(PILL_H);
        pill = w_.make<ui::TkWidget>(
            "toplevel", ui::Words{"-background", "#2c3a32", "-cursor", "watch", "-borderwidth", 0,
                                  "-highlightthickness", 0, "-width", pw, "-height", ph});
        tk.call({"wm", "overrideredirect", pill->path(), 1});
        tk.call({"wm", "geometry", pill->path(),
                 std::to_string(pw) + "x" + std::to_string(ph) + "+" +
                     std::to_string(x + w / 2 - pw / 2) + "+" +
                     std::to_string(y + h / 2 - ph / 2)});
        auto* box = pill->make<ui::TkWidget>(
            "frame", ui::Words{"-background", "#0d1210", "-cursor", "watch"});
        tk.call({"place", box->path(), "-x", 1, "-y", 1, "-relwidth", 1, "-relheight", 1, "-width",
                 -2, "-height", -2});
        const double f = w_.scaling();
        auto* sand = box->make<ui::TkWidget>(
            "label", ui::Words{"-text", "⏳", "-background", "#0d1210", "-foreground", "#22c55e",
                               "-font", ui::tk_font(ui::FontSpec{"Segoe UI Emoji", 15, false}, f)});
        tk.call({"pack", sand->path(), "-side", "left", "-padx",
                 std::vector<std::string>{std::to_string(w_.px(18)),
                                          std::to_string(w_.px(6))}});
        auto* text = box->make<ui::TkWidget>(
            "label",
            ui::Words{"-text", "Yüklənir…", "-background", "#0d1210", "-foreground", "#e6efe9",
                      "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 13, true}, f)});
        tk.call({"pack", text->path(), "-side", "left"});
        tk.call({"raise", dim->path()});
        tk.call({"raise", pill->path(), dim->path()});
        _freeze_cov = std::make_pair(WidgetRef{dim, dim->path()}, WidgetRef{pill, pill->path()});
        _freeze_t0 = w_.monotonic_seconds();
        _paint_now({dim, pill});
        auto tok = std::make_shared<int>(0);
        _freeze_tok = tok;
        w_.after(SAFETY_MS, [this, tok] {
            if (_freeze_tok && tok == _freeze_tok) _freeze_reset();
        });
    } catch (const std::exception& e) {
        // No cover: the build goes on uncovered. Windows already made do not stay.
        _freeze_cov.reset();
        for (ui::Widget* part : {pill, dim})
            if (part) {
                try {
                    part->destroy();
                } catch (const std::exception&) {
                }
            }
        if (!_curtain_err_logged) {
            _curtain_err_logged = true;
            try {
                const std::string when =
                    format_local(std::chrono::system_clock::now(), "%Y-%m-%d %H:%M:%S");
                std::ofstream log(curtain_log_path(), std::ios::app | std::ios::binary);
                log << when << "  " << app_version(w_.mode()) << "  " << printable(e) << "\n";
            } catch (...) {
            }
        }
    }
}

void PageCover::_paint_now(const std::vector<ui::Widget*>& windows) {
    for (int pass = 0; pass < 2; ++pass) {
        for (ui::Widget* w : windows) {
            try {
                ui::Tk::get().call({"update", "idletasks"});
            } catch (const std::exception&) {
            }
            (void)w;
        }
        try {
            // What Tk has drawn goes to the window system now: the build that follows
            // does not return to the event loop, which would do it otherwise.
            for (ui::Widget* w : windows) w_.os().paint->flush(native_window(w->path()));
        } catch (const std::exception&) {
            // Without the native call the cover shows when the window system gets to it.
        }
    }
}

}  // namespace varokan::app
