#include "ui/themed.h"

#include <unordered_map>

#include "ui/images.h"
#include "ui/keepers.h"
#include "ui/theme.h"

// After our headers: the X11 headers under Tk's define macros such as RootWindow.
#include <tk.h>

namespace varokan::ui {

namespace {

}  // namespace

// The live themed widgets by the paths of their Tk windows (canvas and watched parts),
// and the handlers on the class tags that reach them. Tk binds nothing of its own to
// these events on those classes; other windows of the classes are simply not found.
struct ThemedEvents {
    static std::unordered_map<std::string, Themed*>& live() {
        static std::unordered_map<std::string, Themed*> map;
        return map;
    }
    static Themed* find(const std::vector<std::string>& args) {
        if (args.empty()) return nullptr;
        auto it = live().find(args[0]);
        return it == live().end() ? nullptr : it->second;
    }
    // One handler per event and class, made once for each interpreter.
    static void install() {
        static int installed = -1;
        if (installed == Tk::generation()) return;
        installed = Tk::generation();
        live().clear();  // widgets of an ended interpreter
        keep_class_defaults();
        on("Canvas", "<Enter>", " %W", [](Themed& w, const auto&) {
            if (w.hover_) w.hover_(true);
        });
        on("Canvas", "<Leave>", " %W", [](Themed& w, const auto&) {
            if (w.hover_) w.hover_(false);
        });
        on("Canvas", "<ButtonRelease-1>", " %W %x %y", [](Themed& w, const auto& a) {
            w.on_release(to_int(a[1]), to_int(a[2]));
        });
        on("Entry", "<FocusIn>", " %W", [](Themed& w, const auto&) { w.part_focus(true); });
        on("Entry", "<FocusOut>", " %W", [](Themed& w, const auto&) { w.part_focus(false); });
        on("Canvas", "<Button-1>", " %W", [](Themed& w, const auto&) { w.pressed(); });
    }
    // A canvas's size changes reach its widget straight from Tk's event loop, not through
    // a binding script: screens are built of hundreds of them, each told its size at
    // least once. The handler ends with the window; it finds the widget by the path.
    static void watch_size(const std::string& path) {
        Tcl_Interp* interp = Tk::get().interp();
        Tk_Window win = Tk_NameToWindow(interp, path.c_str(), Tk_MainWindow(interp));
        if (win) Tk_CreateEventHandler(win, StructureNotifyMask, on_structure, win);
    }
    static void on_structure(ClientData data, XEvent* event) {
        if (event->type != ConfigureNotify) return;
        auto it = live().find(Tk_PathName(static_cast<Tk_Window>(data)));
        if (it == live().end()) return;
        Themed* w = it->second;
        const int width = event->xconfigure.width, height = event->xconfigure.height;
        Tk::get().run_guarded("themed", [&] { w->on_canvas_size(width, height); });
    }
    static size_t fields_in(const char* fields) {
        size_t n = 0;
        for (const char* c = fields; *c; ++c) n += *c == '%';
        return n;
    }
    template <class F>
    static void on(const char* tag, const char* sequence, const char* fields, F handle) {
        Tk& tk = Tk::get();
        const std::string cmd = tk.command(
            [handle, n = fields_in(fields)](const std::vector<std::string>& args) {
                if (Themed* w = find(args); w && args.size() >= n)
                    handle(*w, args);
                return std::string();
            },
            "themed");
        tk.call({"bind", tag, sequence, "+" + cmd + fields});
    }
};

Themed::Themed(Widget* parent, const std::string& kind, const Record& options,
               const std::string& default_cursor, Making making)
    : Widget(parent, kind) {
    const Record& defaults = theme()[kind];
    opts_ = defaults.is_object() ? defaults : Record::object();
    for (auto it = options.begin(); it != options.end(); ++it) opts_[it.key()] = it.value();
    background_ = behind();
    // The cursor is given at creation: one command fewer for every button.
    cursor_ = has("cursor") ? text("cursor") : default_cursor;
    ThemedEvents::install();
    ThemedEvents::live()[path()] = this;
    if (making == Making::Now) make_canvas(0, 0);
}

void Themed::make_canvas(int w, int h) {
    Tk::get().call({"canvas", path(), "-highlightthickness", 0, "-borderwidth", 0, "-background",
                    background_, "-width", w, "-height", h, "-cursor", cursor_});
    ThemedEvents::watch_size(path());
    made_ = true;
}

Themed::~Themed() {
    auto& live = ThemedEvents::live();
    live.erase(path());
    for (const auto& part : parts_) live.erase(part);
}

void Themed::watch_part(const std::string& path) {
    parts_.push_back(path);
    ThemedEvents::live()[path] = this;
}

void Themed::on_hover_and_click(std::function<void(bool)> hover, std::function<void()> click) {
    hover_ = std::move(hover);
    click_ = std::move(click);
}

void Themed::on_release(int x, int y) {
    if (!click_) return;
    // The drawn size is the canvas's size; before the first drawing Tk is asked.
    const int w = drawn_w_ > 0 ? drawn_w_ : width();
    const int h = drawn_h_ > 0 ? drawn_h_ : height();
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    std::function<void()> run = click_;  // the click may destroy this widget
    run();
}

void Themed::on_canvas_size(int w, int h) {
    if (w == drawn_w_ && h == drawn_h_) return;
    drawn_w_ = w;
    drawn_h_ = h;
    draw(w, h);
}

void Themed::request(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == requested_w_ && h == requested_h_) return;  // Tk has it already
    if (!made_)
        make_canvas(w, h);
    else
        Tk::get().call({path(), "configure", "-width", w, "-height", h});
    requested_w_ = w;
    requested_h_ = h;
}

void Themed::set_background(const std::string& color) {
    if (color == background_) return;
    if (made_) Tk::get().call({path(), "configure", "-background", color});
    background_ = color;
}

void Themed::redraw() {
    // A themed image shows the photos made for this window's scaling.
    if (auto img = opts_.find("image"); img != opts_.end()) *img = image_option_at(*img, scaling());
    set_background(behind());
    request_size();
    if (drawn_w_ > 0 && drawn_h_ > 0) {
        draw(drawn_w_, drawn_h_);
        return;
    }
    // Not placed yet: draw at the requested size (known here, not asked of Tk);
    // <Configure> redraws when placed.
    if (requested_w_ > 0 && requested_h_ > 0)
        draw(requested_w_, requested_h_);
    else
        draw(std::max(req_width(), 1), std::max(req_height(), 1));
}

void Themed::configure(const Record& options) {
    bool changed = false;
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (take_option(it.key(), it.value())) continue;
        const Record value =
            it.key() == "image" ? image_option_at(it.value(), scaling()) : it.value();
        auto old = opts_.find(it.key());
        if (old != opts_.end() && *old == value) continue;  // unchanged: no redraw
        opts_[it.key()] = value;
        if (it.key() == "cursor") Tk::get().call({path(), "configure", "-cursor", text("cursor")});
        changed = true;
    }
    if (changed) redraw();
}

Record Themed::cget(const std::string& key) const {
    auto it = opts_.find(key);
    return it == opts_.end() ? Record() : *it;
}

std::string Themed::behind() const {
    return parent() ? parent()->fill_for_children() : mode_color(theme_value("Window", "fg_color"));
}

std::string Themed::fill_for_children() const {
    std::string c = mode_color(cget("fg_color"));
    return is_transparent(c) ? behind() : c;
}

std::string Themed::color(const std::string& key) const {
    auto it = opts_.find(key);
    if (it == opts_.end()) return behind();
    std::string c = mode_color(*it);
    return is_transparent(c) ? behind() : c;
}

int Themed::number(const std::string& key, int fallback) const {
    auto it = opts_.find(key);
    return it != opts_.end() && it->is_number() ? static_cast<int>(it->get<double>()) : fallback;
}

int Themed::scaled(const std::string& key, int fallback) const { return px(number(key, fallback)); }

std::string Themed::text(const std::string& key) const {
    auto it = opts_.find(key);
    if (it == opts_.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool Themed::has(const std::string& key) const {
    auto it = opts_.find(key);
    return it != opts_.end() && !it->is_null();
}

std::string Themed::font() const {
    auto it = opts_.find("font");
    return tk_font(font_spec(it == opts_.end() ? Record() : *it), scaling());
}

bool Themed::disabled() const { return text("state") == "disabled"; }

}  // namespace varokan::ui
