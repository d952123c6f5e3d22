/*
 * Draws the start-up splash on a Tk canvas and animates its progress bar while the program loads.
 * The constructor builds the whole window, shows it and starts a timer loop in which each tick
 * moves the shown progress towards a target and redraws the bar. Callers only raise that target;
 * the shown value follows on later ticks, so the event loop has to run for the bar to move.
 * Closing either destroys the window at once or lets the bar fill and the window fade first. Timer
 * callbacks test a shared alive flag before they touch the object, so ticks left in the queue do
 * nothing after destruction.
 */
#include "splash/splash.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "ui/tcl.h"

namespace varokan::splash {

namespace fs = std::filesystem;
using ui::TclError;
using ui::Tk;

const char* const BG = "#0b0f0d";
const char* const CARD = "#111713";
const char* const LINE = "#26322b";
const char* const TXT = "#e9f0ec";
const char* const MUT = "#8da096";

namespace {

// The table is built on first use, so it is ready however early a caller asks. The "market" entry
// must stay, because accent_of falls back to it with at(), which throws on a missing key.
const std::map<std::string, std::string>& accents() {
    static const std::map<std::string, std::string> table = {{"market", "#34d17a"},
                                                             {"restoran", "#34d17a"},
                                                             {"geyim", "#d4a94a"},
                                                             {"aptek", "#2dd4bf"},
                                                             {"telefon", "#22d3ee"}};
    return table;
}

const std::map<std::string, std::string>& titles() {
    static const std::map<std::string, std::string> table = {{"market", "Market"},
                                                             {"restoran", "Restoran"},
                                                             {"geyim", "Ravaz"},
                                                             {"aptek", "Aptek"},
                                                             {"telefon", "Telefon"}};
    return table;
}

// Python-style rounding of the splash's figures: halves go to the even neighbour.
long round_even(double v) { return std::lrint(v); }

// Raises only ASCII a to z; the bytes of multi-byte UTF-8 letters pass through unchanged, so no
// character is broken.
std::string upper(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Tk hands numbers back as text, possibly with a fraction, so the text is read as a double and
// rounded: "12.5" gives 13. Text that is no number gives 0 instead of an exception.
int to_int(const std::string& s) {
    try {
        return static_cast<int>(std::lround(std::stod(s)));
    } catch (const std::exception&) {
        return 0;
    }
}

// The word mark's two runs: the leading part in the text colour, the rest in the accent.
constexpr const char* WORD_FIRST = "Varo";
constexpr const char* WORD_REST = "kan";

// Owns the launch splash, at most one at a time; the free functions at the end of the file work on
// it and do nothing when it is null.
std::unique_ptr<Splash> g_launch;

}  // namespace

std::string accent_of(const std::string& mode) {
    auto it = accents().find(mode);
    return it == accents().end() ? accents().at("market") : it->second;
}

// An unknown mode gives an empty title, unlike accent_of, which falls back to the market colour.
std::string title_of(const std::string& mode) {
    auto it = titles().find(mode);
    return it == titles().end() ? "" : it->second;
}

// The values are positional, so their order must follow the members of Palette. The last two fill
// and letter the monogram drawn when there is no logo.
Palette palette_of(const std::string& mode) {
    return {BG, CARD, LINE, TXT, MUT, accent_of(mode), "#141a17", "#f2f5f3"};
}

// Blends each channel as a + (b - a) * t, so t = 0 gives a and t = 1 gives b. With "#34d17a",
// white and 0.45, red goes from 52 to 143, green from 209 to 230 and blue from 122 to 182:
// "#8fe6b6". Both colours need six hex digits, with or without "#"; shorter text makes substr or
// stoi throw.
std::string Splash::_mix(const std::string& a, const std::string& b, double t) {
    auto parts = [](const std::string& c, int out[3]) {
        const std::string h = !c.empty() && c[0] == '#' ? c.substr(1) : c;
        for (int i = 0; i < 3; ++i) out[i] = std::stoi(h.substr(i * 2, 2), nullptr, 16);
    };
    int x[3], y[3];
    parts(a, x);
    parts(b, y);
    char buf[8];
    int r[3];
    for (int i = 0; i < 3; ++i) r[i] = static_cast<int>(round_even(x[i] + (y[i] - x[i]) * t));
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r[0], r[1], r[2]);
    return buf;
}

// Looks in the program's own folder first, then in the current directory, and returns an absolute
// path, or "" when neither holds the file.
std::string _asset(const std::string& name) {
    std::vector<fs::path> folders;
    char exe[4096];
    // readlink writes no terminating zero, so one byte of the buffer is kept free for it.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        folders.push_back(fs::path(exe).parent_path());
    }
    folders.push_back(fs::current_path());
    for (const auto& dir : folders) {
        std::error_code ec;
        if (fs::exists(dir / name, ec)) return fs::absolute(dir / name).string();
    }
    return "";
}

Splash::Splash(const std::string& master, const std::string& mode, const std::string& title,
               const std::string& sub, bool full, const std::optional<Palette>& colours)
    : pal_(colours ? *colours : palette_of(mode)) {
    Tk& tk = Tk::get();
    static int counter = 0;
    // The counter keeps widget paths unique: a second splash may be built while the first still
    // exists, and Tk refuses a path already in use. An empty master and "." both give a path
    // directly under the root.
    win_ =
        (master.empty() || master == "." ? "" : master) + ".vr_splash" + std::to_string(++counter);
    tk.call({"toplevel", win_, "-background", pal_.bg});
    // Hidden until everything is drawn, so no half-built window shows. The override flag, which
    // removes the window manager's frame, is also set before the window is first mapped.
    tk.call({"wm", "withdraw", win_});
    tk.call({"wm", "overrideredirect", win_, 1});
    const int sw = to_int(tk.call({"winfo", "screenwidth", win_}));
    const int sh = to_int(tk.call({"winfo", "screenheight", win_}));
    const int cw = full ? sw : W, ch = full ? sh : H;
    if (full)
        tk.call({"wm", "geometry", win_, std::to_string(sw) + "x" + std::to_string(sh) + "+0+0"});
    else
        tk.call({"wm", "geometry", win_,
                 std::to_string(W) + "x" + std::to_string(H) + "+" + std::to_string((sw - W) / 2) +
                     "+" + std::to_string((sh - H) / 2 - 30)});
    c_ = win_ + ".c";
    tk.call({"canvas", c_, "-width", cw, "-height", ch, "-background", pal_.bg,
             "-highlightthickness", 0, "-borderwidth", 0});
    tk.call({"pack", c_, "-fill", "both", "-expand", 1});
    // The card's offset within the canvas: zero in the small window, centring in full-screen mode.
    // The drawing below adds it, so one layout serves both modes.
    const int ox = (cw - W) / 2, oy = (ch - H) / 2;
    if (full)
        tk.call({c_, "create", "rectangle", ox, oy, ox + W, oy + H, "-fill", pal_.card, "-outline",
                 pal_.line});
    else
        tk.call({c_, "create", "rectangle", 0, 0, W - 1, H - 1, "-fill", pal_.card, "-outline",
                 pal_.line});
    tk.call({c_, "create", "rectangle", ox, oy, ox + W, oy + 3, "-fill", pal_.acc, "-width", 0});

    int tx = ox + 44;
    const int cy = oy + 98;
    draw_logo(tx, cy);
    // An empty img_ means draw_logo placed nothing and left tx alone. The monogram is 72 wide, and
    // with the same gap of 20 as after a logo the text starts 92 further right.
    if (img_.empty()) {
        tk.call({c_, "create", "rectangle", tx, cy - 36, tx + 72, cy + 36, "-fill", pal_.mono_fill,
                 "-outline", pal_.acc, "-width", 2});
        tk.call({c_, "create", "text", tx + 25, cy, "-text", "V", "-font", "{Noto Serif} 30 bold",
                 "-fill", pal_.mono_text});
        tk.call({c_, "create", "text", tx + 49, cy, "-text", "R", "-font", "{Noto Serif} 30 bold",
                 "-fill", pal_.acc});
        tx += 92;
    }
    word_x_ = tx;
    const std::string word_font = "{Noto Sans} 28 bold";
    tk.call({c_, "create", "text", tx, cy - 14, "-text", WORD_FIRST, "-font", word_font, "-fill",
             pal_.txt, "-anchor", "w", "-tags", "vr_word"});
    // The second run starts at the right edge of the first, measured after drawing because its
    // width depends on the font found. Without a usable box, 66 pixels are assumed.
    auto box = ui::split_list(tk.call({c_, "bbox", "vr_word"}));
    const int rest_x = box.size() == 4 ? to_int(box[2]) : tx + 66;
    tk.call({c_, "create", "text", rest_x, cy - 14, "-text", WORD_REST, "-font", word_font, "-fill",
             pal_.acc, "-anchor", "w"});
    tk.call({c_, "create", "text", tx + 2, cy + 22, "-text",
             upper(title.empty() ? title_of(mode) : title), "-font", "{Noto Sans} 10 bold", "-fill",
             pal_.mut, "-anchor", "w"});

    const int by = oy + 206;
    sub_ = tk.call({c_, "create", "text", ox + 44, by - 22, "-text", sub, "-font", "{Noto Sans} 11",
                    "-fill", pal_.mut, "-anchor", "w"});
    pct_ = tk.call({c_, "create", "text", ox + W - 44, by - 22, "-text", "0%", "-font",
                    "{Noto Sans} 12 bold", "-fill", pal_.txt, "-anchor", "e"});
    // Round caps stick out half the line width at each end, so the end points are drawn in by BAR
    // / 2 to keep the bar within the 44-pixel margins.
    bx0_ = ox + 44 + BAR / 2;
    bx1_ = ox + W - 44 - BAR / 2;
    by_ = by;
    tk.call({c_, "create", "line", bx0_, by_, bx1_, by_, "-fill", pal_.line, "-width", BAR,
             "-capstyle", "round"});
    bar_ = tk.call({c_, "create", "line", bx0_, by_, bx0_ + 0.1, by_, "-fill", pal_.acc, "-width",
                    BAR, "-capstyle", "round"});
    glow_ = tk.call({c_, "create", "line", bx0_, by_, bx0_ + 0.1, by_, "-fill",
                     _mix(pal_.acc, "#ffffff", 0.45), "-width", BAR - 4, "-capstyle", "round"});

    tk.call({"wm", "deiconify", win_});
    tk.call({"raise", win_});
    refresh();
    _tick();
}

// Places the logo with its left edge at tx and moves tx past it. On failure img_ stays empty and
// tx is unchanged, which is how the constructor knows to draw the monogram.
void Splash::draw_logo(int& tx, int cy) {
    const std::string file = _asset("varokan_logo_96.png");
    if (file.empty()) return;
    Tk& tk = Tk::get();
    std::string raw;
    try {
        raw = tk.call({"image", "create", "photo", "-file", file, "-format", "png"});
        const int w = to_int(tk.call({"image", "width", raw}));
        const int h = to_int(tk.call({"image", "height", raw}));
        // Photo images shrink here by whole factors, so the factor is rounded up to bring the
        // longer side to 96 or less: 96 gives 1, while 200 gives 3 and a side of 67.
        const int k = std::max(1, static_cast<int>(std::ceil(std::max(w, h) / 96.0)));
        img_ = raw;
        if (k > 1) {
            img_ = tk.call({"image", "create", "photo"});
            tk.call({img_, "copy", raw, "-subsample", k, k});
            tk.call({"image", "delete", raw});
        }
        tk.call({c_, "create", "image", tx, cy, "-image", img_, "-anchor", "w"});
        tx += to_int(tk.call({"image", "width", img_})) + 20;
    } catch (const TclError&) {
        // An unreadable or damaged logo: the monogram stands in for it.
        if (!raw.empty()) tk.try_call({"image", "delete", raw});
        img_.clear();
    }
}

// After an earlier _destroy the flag is already false and the window is not destroyed twice. The
// Tk::exists test matters because g_launch is a static and may be destroyed as the program ends.
Splash::~Splash() {
    if (*alive_ && Tk::exists()) _destroy();
    *alive_ = false;
}

// The callback holds its own copy of the alive_ pointer and tests it before calling fn, since fn
// captures a `this` that may be gone by then.
void Splash::schedule(int ms, std::function<void()> fn) {
    auto alive = alive_;
    Tk::get().after(ms, [alive, fn = std::move(fn)] {
        if (*alive) fn();
    });
}

// The target never moves back and never passes 1: with the target at 0.6, a step to 0.4 changes
// nothing.
void Splash::_set(double p) { target_ = std::max(target_, std::min(1.0, p)); }

void Splash::step(double p, const std::optional<std::string>& text) {
    if (!*alive_) return;
    _set(p);
    try {
        if (text && !text->empty()) Tk::get().call({c_, "itemconfigure", sub_, "-text", *text});
        // Redraws without running timers, so the new text shows at once while the bar waits for
        // the next tick.
        Tk::get().update_idletasks();
    } catch (const TclError&) {
    }
}

void Splash::refresh() {
    try {
        Tk::get().update_idletasks();
        Tk::get().update();
    } catch (const TclError&) {
    }
}

void Splash::_tick() {
    if (!*alive_) return;
    // Without new steps the target creeps towards 0.95 by 0.6% of the remaining gap per tick, so a
    // long step still shows movement but does not claim completion.
    if (target_ < 0.95) target_ += (0.95 - target_) * 0.006;
    // Each tick covers a fixed share of the gap, larger when closing. As this only approaches 1,
    // the bar is snapped to full above 0.995: from 0.5, closing takes 11 ticks.
    p_ += (target_ - p_) * (closing_ ? 0.35 : 0.12);
    // The highlight crosses the filled part while shine_ runs from 0 to 1; the stretch up to 1.6
    // is a pause in which _draw hides it.
    shine_ = std::fmod(shine_ + 0.025, 1.6);
    _draw();
    if (closing_ && p_ > 0.995) {
        closing_ = false;
        p_ = 1.0;
        _draw();
        schedule(120, [this] { _fade(1.0); });
        return;
    }
    try {
        schedule(16, [this] { _tick(); });
    } catch (const TclError&) {
        // The window is gone: the ticks stop.
    }
}

std::string Splash::percent_text() const {
    return std::to_string(round_even(std::min(1.0, p_) * 100)) + "%";
}

void Splash::_draw() {
    try {
        Tk& tk = Tk::get();
        const double x0 = bx0_, x1 = bx1_;
        // The filled part keeps at least 0.1 of length, so the line does not collapse to a point
        // at 0%.
        const double xe = x0 + std::max(0.1, (x1 - x0) * std::min(1.0, p_));
        tk.call({c_, "coords", bar_, x0, by_, xe, by_});
        const double sx = x0 + (xe - x0) * std::min(1.0, shine_);
        // A highlight up to 28 pixels long, clipped to the filled part; at 4 pixels or less it is
        // hidden.
        const double g0 = std::max(x0, sx - 28), g1 = std::min(xe, sx);
        tk.call({c_, "coords", glow_, g0, by_, std::max(g0 + 0.1, g1), by_});
        tk.call({c_, "itemconfigure", glow_, "-state",
                 g1 - g0 > 4 && shine_ <= 1.0 ? "normal" : "hidden"});
        tk.call({c_, "itemconfigure", pct_, "-text", percent_text()});
    } catch (const TclError&) {
        // The window went away under the animation; nothing to draw on.
    }
}

// With fade, this only sets the target and the flag; _tick then fills the bar and starts _fade, so
// the object must live on and the event loop must run. Without fade, the window is gone on return.
void Splash::close(bool fade) {
    if (!*alive_) return;
    target_ = 1.0;
    if (!fade) {
        p_ = 1.0;
        _draw();
        try {
            Tk::get().update_idletasks();
        } catch (const TclError&) {
        }
        _destroy();
        return;
    }
    try {
        Tk::get().update_idletasks();
    } catch (const TclError&) {
        _destroy();
        return;
    }
    closing_ = true;
}

// Opacity falls by 0.16 per call, from 0.84 down to 0.04 in six steps, and the seventh destroys
// the window. A Tk error ends the fade by destroying it at once.
void Splash::_fade(double a) {
    a -= 0.16;
    if (a <= 0) {
        _destroy();
        return;
    }
    try {
        Tk::get().call({"wm", "attributes", win_, "-alpha", a});
        schedule(16, [this, a] { _fade(a); });
    } catch (const TclError&) {
        _destroy();
    }
}

void Splash::_destroy() {
    *alive_ = false;
    // The window goes before the image, so the canvas no longer shows the logo when it is deleted.
    try {
        Tk::get().call({"destroy", win_});
        if (!img_.empty()) Tk::get().call({"image", "delete", img_});
    } catch (const TclError&) {
    }
}

// The returned pointer is owned by g_launch and holds until close_launch or another show_launch;
// it is null when the splash could not be made.
Splash* show_launch(const std::string& mode, const std::optional<Palette>& colours) {
    try {
        // The main window "." is built unseen behind the splash and revealed later.
        Tk::get().call({"wm", "withdraw", "."});
        g_launch = std::make_unique<Splash>("", mode, "", "Proqram açılır…", false, colours);
    } catch (const std::exception&) {
        g_launch.reset();  // no display or a Tk failure: start without a splash
    }
    return g_launch.get();
}

void launch_step(double p, const std::optional<std::string>& text) {
    if (g_launch) g_launch->step(p, text);
}

void close_launch() {
    // Ownership is taken out first, so launch_splash already answers null while the window closes.
    // The splash itself is freed on return.
    std::unique_ptr<Splash> s = std::move(g_launch);
    if (s) s->close(false);
}

Splash* launch_splash() { return g_launch.get(); }

}  // namespace varokan::splash
