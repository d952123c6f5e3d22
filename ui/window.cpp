/*
 * Wraps Tk's window-manager commands as widgets with a theme colour and a scaling factor of their
 * own. Both constructors end in `setup`, which registers the window, settles colour and factor,
 * draws, and then applies title and geometry. Sizes pass through the factor on the way to Tk and
 * are divided by it on the way back, while positions stay in screen pixels. A colour or factor
 * change redraws the whole widget tree, since children take their fill and size from here. A
 * `Toplevel` also shares a flag with `wait_window`, so a waiting caller can learn that the object
 * has ended.
 */
#include "ui/window.h"

#include <cmath>
#include <cstdio>

#include "ui/theme.h"

namespace varokan::ui {

Window::Window(std::string path, const std::string& kind, const Record& options)
    : Widget(std::move(path), kind) {
    // No "toplevel" command is sent on this path: the root "." comes into being with the Tk
    // interpreter, so it only needs setting up.
    setup(options);
}

Window::Window(Widget* parent, const std::string& kind, const Record& options)
    : Widget(parent, kind) {
    // The parent's factor is taken first so that a "scaling" option, read later in `setup`, can
    // still replace it. The Tk window must also exist before `setup`, whose `redraw` configures it
    // by path.
    scaling_ = parent ? parent->scaling() : 1.0;
    Tk::get().call({"toplevel", path()});
    setup(options);
}

// Runs inside the base constructor, so the virtual `redraw` and `set_titlebar_color` reached from
// here are the versions of `Window`, not those of a derived class.
void Window::setup(const Record& options) {
    window_ = this;
    register_window(this);
    fg_color_ =
        options.contains("fg_color") ? options["fg_color"] : theme_value(kind(), "fg_color");
    // The factor has to be settled before the geometry option below is applied: with scaling 2,
    // "800x600" becomes 1600x1200 on screen. A value that is not a number is ignored.
    if (options.contains("scaling") && options["scaling"].is_number())
        scaling_ = options["scaling"].get<double>();
    redraw();
    if (options.contains("title")) title(options["title"].get<std::string>());
    if (options.contains("geometry")) geometry(options["geometry"].get<std::string>());
}

Window::~Window() { unregister_window(this); }

void Window::redraw() {
    Tk::get().call({path(), "configure", "-background", fill_for_children()});
    set_titlebar_color(appearance_mode());
}

// Gives the colour for the current appearance mode. A transparent colour has nothing behind it to
// show in a window, so the "Window" theme colour stands in; `redraw` uses the same result for Tk's
// own background.
std::string Window::fill_for_children() const {
    std::string c = mode_color(fg_color_);
    return is_transparent(c) ? mode_color(theme_value("Window", "fg_color")) : c;
}

void Window::set_scaling(double factor) {
    // Zero and negative factors are refused because `geometry()` divides by the factor; an equal
    // one would only cause a needless redraw.
    if (factor <= 0 || factor == scaling_) return;
    std::string geo = geometry();
    scaling_ = factor;
    IdleBlock hold;
    redraw_tree();
    (void)geo;
}

void Window::configure(const Record& options) {
    // Keys not handled here are gathered and handed to the base class in one call, which is
    // skipped when none are left.
    Record rest = Record::object();
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (it.key() == "fg_color") {
            fg_color_ = it.value();
            // The whole tree is redrawn, not this window alone, because children may be painted
            // with `fill_for_children`.
            redraw_tree();
        } else if (it.key() == "title") {
            title(it.value().get<std::string>());
        } else {
            rest[it.key()] = it.value();
        }
    }
    if (!rest.empty()) Widget::configure(rest);
}

Record Window::cget(const std::string& key) const {
    // Returns the colour as it was set or themed, not the one resolved for the current mode.
    if (key == "fg_color") return fg_color_;
    if (key == "title") return title();
    return Widget::cget(key);
}

void Window::title(const std::string& text) { Tk::get().call({"wm", "title", path(), text}); }
std::string Window::title() const { return Tk::get().call({"wm", "title", path()}); }

// Window sizes round to the nearest pixel both ways, so a size read back and set again
// stays the same at every scaling.
int Window::round_px(int logical) const {
    return static_cast<int>(std::lround(logical * scaling_factor()));
}

void Window::geometry(const std::string& want) {
    int w = 0, h = 0, x = 0, y = 0;
    char sx = '+', sy = '+';
    std::string tk_text;
    // All six fields must match for a size with a position. The sign characters are kept apart
    // from the numbers, so "800x600+-10+20" at factor 1.5 gives "1200x900+-10+20", with the
    // negative offset intact.
    if (std::sscanf(want.c_str(), "%dx%d%c%d%c%d", &w, &h, &sx, &x, &sy, &y) == 6) {
        tk_text = std::to_string(round_px(w)) + "x" + std::to_string(round_px(h)) + sx +
                  std::to_string(x) + sy + std::to_string(y);
    } else if (std::sscanf(want.c_str(), "%dx%d", &w, &h) == 2) {
        tk_text = std::to_string(round_px(w)) + "x" + std::to_string(round_px(h));
    } else {
        tk_text = want;  // "+X+Y": screen pixels as they stand
    }
    Tk::get().call({"wm", "geometry", path(), tk_text});
}

std::string Window::geometry() const {
    std::string g = Tk::get().call({"wm", "geometry", path()});
    int w = 0, h = 0;
    // Holds the position part, at most 63 characters and the terminator, and stays empty when Tk
    // gives a size alone. It is appended unscaled: "500x300+10+20" at factor 1.5 reads back as
    // "333x200+10+20", and setting 333 again gives 499.5, rounded to 500.
    char rest[64] = "";
    if (std::sscanf(g.c_str(), "%dx%d%63s", &w, &h, rest) >= 2) {
        // Back to logical pixels, rounded so that a set and a get give the same text.
        const double f = scaling_factor();
        return std::to_string(static_cast<int>(std::lround(w / f))) + "x" +
               std::to_string(static_cast<int>(std::lround(h / f))) + rest;
    }
    return g;
}

void Window::minsize(int w, int h) { Tk::get().call({"wm", "minsize", path(), px(w), px(h)}); }

void Window::resizable(bool width, bool height) {
    Tk::get().call({"wm", "resizable", path(), width ? 1 : 0, height ? 1 : 0});
    set_titlebar_color(appearance_mode());
}

void Window::protocol_close(Callback fn) {
    Tk::get().call({"wm", "protocol", path(), "WM_DELETE_WINDOW", own(std::move(fn))});
}

void Window::attribute(const std::string& name, const Record& value) {
    // Tk's attribute names start with a dash; it is added when absent, so "topmost" and "-topmost"
    // reach the same attribute.
    Words words{"wm", "attributes", path(), name[0] == '-' ? name : "-" + name};
    if (value.is_boolean())
        words.emplace_back(value.get<bool>() ? 1 : 0);
    else if (value.is_number())
        words.emplace_back(value.get<double>());
    else
        words.emplace_back(value.is_string() ? value.get<std::string>() : value.dump());
    Tk::get().call(words);
}

// The value comes back as Tk's text, whatever type was set, which is why `fullscreen()` compares
// with "1".
Record Window::attribute(const std::string& name) const {
    return Tk::get().call({"wm", "attributes", path(), name[0] == '-' ? name : "-" + name});
}

void Window::state(const std::string& s) {
    // X11 knows no "zoomed" state; the window manager's maximised attribute does the same.
    if (s == "zoomed") {
        Tk::get().call({"wm", "attributes", path(), "-zoomed", 1});
        return;
    }
    Tk::get().call({"wm", "state", path(), s});
}

std::string Window::state() const {
    std::string s = Tk::get().call({"wm", "state", path()});
    // Undoes the mapping made by the setter. The attribute is asked for only in the "normal"
    // state, so a maximised window that is iconified still reports "iconic".
    if (s == "normal" && Tk::get().call({"wm", "attributes", path(), "-zoomed"}) == "1")
        return "zoomed";
    return s;
}

void Window::withdraw() { Tk::get().call({"wm", "withdraw", path()}); }
void Window::deiconify() { Tk::get().call({"wm", "deiconify", path()}); }
void Window::iconify() { Tk::get().call({"wm", "iconify", path()}); }
void Window::fullscreen(bool on) { attribute("-fullscreen", on); }
bool Window::fullscreen() const { return attribute("-fullscreen").get<std::string>() == "1"; }
void Window::overrideredirect(bool on) {
    Tk::get().call({"wm", "overrideredirect", path(), on ? 1 : 0});
}

RootWindow::RootWindow(const Record& options) : Window(".", "Window", options) {}

Toplevel::Toplevel(Widget* parent, const Record& options) : Window(parent, "Toplevel", options) {
    // The close box ends the C++ object too, so nothing is left pointing at a dead window.
    protocol_close([this] { destroy(); });
}

void Toplevel::transient(const Widget& master) {
    // A master that belongs to no window falls back to the root window.
    Tk::get().call({"wm", "transient", path(), master.window() ? master.window()->path() : "."});
}

void Toplevel::grab_set() {
    try {
        Tk::get().call({"grab", "set", path()});
    } catch (const TclError&) {
        // Not viewable yet: the caller sets the grab a moment later, as dialogs do.
    }
}

void Toplevel::grab_release() { Tk::get().call({"grab", "release", path()}); }

void Toplevel::release_and_destroy() {
    try {
        grab_release();
    } catch (const std::exception&) {
        // The Tk window is gone already: there is no grab to let go of.
    }
    destroy();
}

void Toplevel::wait_window() {
    // The shared flag is copied into the lambda and `this` is not captured, so the condition can
    // still be read after the destructor has set the flag and the object is gone.
    auto ended = ended_flag_;
    Tk::get().wait_until([ended] { return *ended; });
}

std::string grab_current() { return Tk::get().call({"grab", "current"}); }

std::string focus_return_target(const std::string& previous, const std::string& popup,
                                const std::string& fallback) {
    // Focus inside the popup would vanish with it, so such a path gives the fallback without
    // asking Tk. Only a path outside it is looked up, as that widget may have been destroyed while
    // the popup was open.
    if (previous.empty() || path_within(previous, popup)) return fallback;
    return Tk::get().call({"winfo", "exists", previous}) == "1" ? previous : fallback;
}

}  // namespace varokan::ui
