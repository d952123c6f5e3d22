// The progress window of the program: the launch splash shown the instant the program
// starts, and the full-screen curtain that covers the main window while it is rebuilt
// after a login. Drawn with nothing but a plain Tk window and canvas, so it can appear
// before anything heavy is loaded.
//
// The bar moves on its own: it eases toward the last reported stage, and the stage creeps
// slowly forward between reports; it never goes back. Everything runs on the window
// thread, on timers of Tk's event loop.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace varokan::splash {

// Colours of the card.
extern const char* const BG;
extern const char* const CARD;
extern const char* const LINE;
extern const char* const TXT;
extern const char* const MUT;
// The card's accent and the edition title by mode ("market" accent for other modes,
// empty title).
std::string accent_of(const std::string& mode);
std::string title_of(const std::string& mode);

// Every colour the splash draws with: the window behind the card (the whole screen of the
// curtain), the card, its outline and the bar's track, the text, the muted text, the
// accent, and the monogram's square and first letter.
struct Palette {
    std::string bg, card, line, txt, mut, acc, mono_fill, mono_text;
};
// The splash's own colours with the accent of `mode`.
Palette palette_of(const std::string& mode);

class Splash {
  public:
    static constexpr int W = 500;
    static constexpr int H = 270;
    static constexpr int BAR = 8;

    // Builds and shows the window and starts the animation. `master` is the Tk path of a
    // parent window, or empty for a window of its own (the launch splash). `full` makes
    // the full-screen curtain. `colours` replaces the splash's own colours for `mode` (an
    // edition with a look of its own). Tk errors while building reach the caller.
    Splash(const std::string& master = "", const std::string& mode = "market",
           const std::string& title = "", const std::string& sub = "Yüklənir…", bool full = false,
           const std::optional<Palette>& colours = std::nullopt);
    ~Splash();
    Splash(const Splash&) = delete;
    Splash& operator=(const Splash&) = delete;

    // Raises the stage to `p` and, when `text` is not empty, replaces the subtitle.
    void step(double p, const std::optional<std::string>& text = std::nullopt);
    // Handles idle tasks and pending events once (runs the animation timers that are due).
    void refresh();
    // Ends the splash: with a fade after the bar has run to the end, or at once.
    void close(bool fade = true);
    bool alive() const { return *alive_; }

    // The Tk path of the window (the curtain's caller keeps it on top).
    const std::string& win() const { return win_; }
    const std::string& canvas() const { return c_; }
    double progress() const { return p_; }
    double target() const { return target_; }
    std::string percent_text() const;
    // Where the word mark begins (after the logo or the monogram).
    int word_mark_x() const { return word_x_; }

    // Mixes colour `a` toward `b` by `t` per component, halves to even: "#34d17a",
    // "#ffffff", 0.45 gives "#8fe6b6".
    static std::string _mix(const std::string& a, const std::string& b, double t);
    // One animation step (public for the tests that drive the animation by hand).
    void _tick();

  private:
    void _set(double p);
    void _draw();
    void _fade(double a);
    void _destroy();
    void draw_logo(int& tx, int cy);
    void schedule(int ms, std::function<void()> fn);

    Palette pal_;
    std::string win_, c_;
    std::string img_;  // the logo as shown, or "" when the monogram is drawn
    std::string sub_, pct_, bar_, glow_;
    double bx0_ = 0, bx1_ = 0, by_ = 0;
    double p_ = 0, target_ = 0, shine_ = 0;
    bool closing_ = false;
    int word_x_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Finds a program file: beside the executable first, then in the current folder.
// Empty when neither has it.
std::string _asset(const std::string& name);

// The launch splash of this process (one at most), in `colours` when given.
Splash* show_launch(const std::string& mode = "market",
                    const std::optional<Palette>& colours = std::nullopt);
void launch_step(double p, const std::optional<std::string>& text = std::nullopt);
void close_launch();
Splash* launch_splash();

}  // namespace varokan::splash
