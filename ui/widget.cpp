#include "ui/widget.h"

#include "ui/window_exists.h"

#include "ui/window_exists.h"

#include <algorithm>
#include <atomic>

#include "ui/keepers.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::ui {

namespace {

std::vector<Window*>& windows() {
    static std::vector<Window*> list;
    return list;
}

std::string child_path(const Widget* parent) {
    static int64_t counter = 0;
    const std::string& base = parent->inner();
    return (base == "." ? "" : base) + ".w" + std::to_string(++counter);
}

// Geometry options whose numbers are logical pixels.
bool is_padding(const std::string& key) {
    return key == "padx" || key == "pady" || key == "ipadx" || key == "ipady" || key == "x" ||
           key == "y" || key == "width" || key == "height" || key == "minsize";
}

// Record options as Tk words: {"side": "left"} -> -side left. Widgets given for
// "in", "before" and "after" are written as their path names by the caller.
Words option_words(const Record& options) {
    Words words;
    for (auto it = options.begin(); it != options.end(); ++it) {
        std::string key = it.key();
        words.emplace_back(key[0] == '-' ? key : "-" + key);
        const Record& v = it.value();
        if (v.is_string())
            words.emplace_back(v.get<std::string>());
        else if (v.is_boolean())
            words.emplace_back(v.get<bool>() ? 1 : 0);
        else if (v.is_number_integer())
            words.emplace_back(v.get<long long>());
        else if (v.is_number())
            words.emplace_back(v.get<double>());
        else if (v.is_array()) {
            std::vector<std::string> items;
            for (const auto& e : v)
                items.push_back(e.is_string() ? e.get<std::string>() : e.dump());
            words.emplace_back(items);
        } else
            words.emplace_back("");
    }
    return words;
}

}  // namespace

void register_window(Window* w) { windows().push_back(w); }

void unregister_window(Window* w) {
    auto& list = windows();
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

void redraw_all_widgets() {
    IdleBlock hold;  // one repaint at the end, not one per widget
    for (Window* w : std::vector<Window*>(windows())) w->redraw_tree();
}

Widget::Widget(Widget* parent, std::string kind)
    : parent_(parent),
      window_(parent ? parent->window_ : nullptr),
      path_(child_path(parent)),
      kind_(std::move(kind)),
      generation_(Tk::generation()) {}

Widget::Widget(std::string path, std::string kind)
    : path_(std::move(path)), kind_(std::move(kind)), generation_(Tk::generation()) {}

Widget::~Widget() {
    // From here on the widget's callbacks do nothing: Tk may still send events (a
    // <Configure> while a window is torn down) to a widget whose derived parts are gone.
    *live_ = false;
    // Children first, so that each frees its own commands while the interpreter runs.
    while (!children_.empty()) children_.pop_back();
    forget_tk_side();
}

bool Widget::alive() const { return Tk::exists() && Tk::generation() == generation_; }

void Widget::forget_tk_side() {
    if (ended_) return;
    ended_ = true;
    if (!alive()) return;
    Tk& tk = Tk::get();
    for (const auto& id : timers_) tk.after_cancel(id);
    timers_.clear();
    for (const auto& [var, cmd] : traces_) {
        try {
            tk.call({"trace", "remove", "variable", var, "write", cmd});
        } catch (const TclError&) {
            // The variable was unset already, which removed its traces.
        }
    }
    traces_.clear();
    if (path_ != "." && outer() != path_) tk.try_call({"destroy", outer()});
    if (path_ != ".") {
        try {
            tk.call({"destroy", path_});
        } catch (const TclError&) {
        }
    }
    for (const auto& name : commands_) tk.forget(name);
    commands_.clear();
}

void Widget::destroy() {
    if (!parent_) {
        while (!children_.empty()) children_.pop_back();
        forget_tk_side();
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Widget>& p) { return p.get() == this; });
    if (it != siblings.end()) siblings.erase(it);  // deletes this object
}

bool window_exists(const std::string& path) {
    if (path.empty() || !Tk::exists()) return false;
    try {
        return Tk::get().call({"winfo", "exists", path}) == "1";
    } catch (const TclError&) {
        return false;
    }
}

bool Widget::exists() const { return !ended_ && alive() && window_exists(path_); }

// Known at construction: a widget stays in the window it was made in. Asked for every
// size a widget computes, so not looked for up the parents each time.
Window* Widget::window() const { return window_; }

double Widget::scaling() const {
    const Window* w = window();
    return w ? w->scaling_factor() : 1.0;
}

int Widget::px(double logical) const { return static_cast<int>(logical * scaling()); }

void Widget::configure(const Record& options) {
    Words words{path_, "configure"};
    for (const auto& w : option_words(options)) words.push_back(w);
    Tk::get().call(words);
}

Record Widget::cget(const std::string& key) const {
    return Tk::get().call({path_, "cget", key[0] == '-' ? key : "-" + key});
}

std::string Widget::call(const std::string& method, const Words& args) const {
    Words words{path_, method};
    words.insert(words.end(), args.begin(), args.end());
    return Tk::get().call(words);
}

// ---- geometry ----

Record Widget::scaled_geometry(const Record& options) const {
    Record out = Record::object();
    const double f = scaling();
    for (auto it = options.begin(); it != options.end(); ++it) {
        const Record& v = it.value();
        if (is_padding(it.key()) && v.is_number()) {
            out[it.key()] = static_cast<long long>(v.get<double>() * f);
        } else if (is_padding(it.key()) && v.is_array()) {
            Record pair = Record::array();
            for (const auto& e : v)
                pair.push_back(e.is_number() ? Record(static_cast<long long>(e.get<double>() * f))
                                             : e);
            out[it.key()] = pair;
        } else {
            out[it.key()] = v;
        }
    }
    return out;
}

void Widget::apply_geometry() {
    if (geometry_manager_.empty()) return;
    // Placed or packed in a window that has gone since (a suggestion list under an entry
    // of a page torn down): Tk has let the widget go, and so does a later redraw.
    if (geometry_options_.contains("in") && !window_exists(text_of(geometry_options_["in"]))) return;
    Words words{geometry_manager_, outer()};
    for (const auto& w : option_words(scaled_geometry(geometry_options_))) words.push_back(w);
    Tk::get().call(words);
}

void Widget::pack(const Record& options) {
    geometry_manager_ = "pack";
    geometry_options_ = options.is_object() ? options : Record::object();
    apply_geometry();
}

void Widget::grid(const Record& options) {
    geometry_manager_ = "grid";
    geometry_options_ = options.is_object() ? options : Record::object();
    apply_geometry();
}

void Widget::place(const Record& options) {
    geometry_manager_ = "place";
    geometry_options_ = options.is_object() ? options : Record::object();
    apply_geometry();
}

void Widget::pack_forget() {
    geometry_manager_.clear();
    Tk::get().call({"pack", "forget", outer()});
}

void Widget::grid_forget() {
    geometry_manager_.clear();
    Tk::get().call({"grid", "forget", outer()});
}

void Widget::grid_remove() {
    // Tk keeps the grid options for the next plain `grid` call; so do we.
    Tk::get().call({"grid", "remove", outer()});
}

void Widget::place_forget() {
    geometry_manager_.clear();
    Tk::get().call({"place", "forget", outer()});
}

void Widget::pack_propagate(bool on) { Tk::get().call({"pack", "propagate", inner(), on ? 1 : 0}); }
void Widget::grid_propagate(bool on) { Tk::get().call({"grid", "propagate", inner(), on ? 1 : 0}); }

void Widget::columnconfigure(int index, const Record& options) {
    Words words{"grid", "columnconfigure", inner(), index};
    for (const auto& w : option_words(scaled_geometry(options))) words.push_back(w);
    Tk::get().call(words);
}

void Widget::rowconfigure(int index, const Record& options) {
    Words words{"grid", "rowconfigure", inner(), index};
    for (const auto& w : option_words(scaled_geometry(options))) words.push_back(w);
    Tk::get().call(words);
}

std::string Widget::manager() const { return Tk::get().call({"winfo", "manager", outer()}); }

// ---- events and timers ----

std::string Widget::own(Callback fn) {
    commands_.push_back(Tk::get().command([live = live_, fn = std::move(fn)] {
        if (*live) fn();
    }));
    return commands_.back();
}

std::string Widget::own(CommandProc proc) {
    commands_.push_back(Tk::get().command(
        [live = live_, proc = std::move(proc)](const std::vector<std::string>& args) {
            return *live ? proc(args) : std::string();
        }));
    return commands_.back();
}

std::string Widget::own_event(EventCallback fn) {
    commands_.push_back(Tk::get().event_command(
        [live = live_, fn = std::move(fn)](const Event& e) { return *live ? fn(e) : Flow::Go; }));
    return commands_.back();
}

void Widget::trace_write(const std::string& var, Callback fn) {
    // Tcl calls a trace with three words (name, index, operation); they are not needed.
    std::string cmd = own([fn = std::move(fn)](const std::vector<std::string>&) {
        fn();
        return std::string();
    });
    Tk::get().call({"trace", "add", "variable", var, "write", cmd});
    traces_.emplace_back(var, cmd);
}

void Widget::bind(const std::string& sequence, EventCallback fn, bool add) {
    const std::string script = Tk::bind_script(own_event(std::move(fn)));
    for (const auto& target : event_targets())
        Tk::get().call({"bind", target, sequence, add ? "+" + script : script});
}

void Widget::unbind(const std::string& sequence) {
    for (const auto& target : event_targets()) Tk::get().call({"bind", target, sequence, ""});
}

std::string Widget::after(int ms, Callback fn) {
    auto id = std::make_shared<std::string>();
    *id = Tk::get().after(ms, [this, id, fn = std::move(fn)] {
        timers_.erase(*id);
        fn();
    });
    timers_.insert(*id);
    return *id;
}

std::string Widget::after_idle(Callback fn) {
    auto id = std::make_shared<std::string>();
    *id = Tk::get().after_idle([this, id, fn = std::move(fn)] {
        timers_.erase(*id);
        fn();
    });
    timers_.insert(*id);
    return *id;
}

void Widget::after_cancel(const std::string& id) {
    if (timers_.erase(id)) Tk::get().after_cancel(id);
}

void Widget::focus() { Tk::get().call({"focus", event_targets().back()}); }
void Widget::focus_force() { Tk::get().call({"focus", "-force", event_targets().back()}); }
void Widget::lift() { Tk::get().call({"raise", outer()}); }
void Widget::lower() { Tk::get().call({"lower", outer()}); }

namespace {
int winfo_int(const std::string& what, const std::string& path) {
    try {
        return std::stoi(Tk::get().call({"winfo", what, path}));
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

int Widget::width() const { return winfo_int("width", outer()); }
int Widget::height() const { return winfo_int("height", outer()); }
int Widget::req_width() const { return winfo_int("reqwidth", outer()); }
int Widget::req_height() const { return winfo_int("reqheight", outer()); }
int Widget::root_x() const { return winfo_int("rootx", outer()); }
int Widget::root_y() const { return winfo_int("rooty", outer()); }
bool Widget::mapped() const { return winfo_int("ismapped", outer()) == 1; }

std::string Widget::fill_for_children() const {
    return parent_ ? parent_->fill_for_children() : mode_color(theme_value("Window", "fg_color"));
}

void Widget::redraw_tree() {
    redraw();
    apply_geometry();
    for (const auto& child : children_) child->redraw_tree();
}

// ---- plain Tk widgets ----

TkWidget::TkWidget(Widget* parent, const std::string& tk_class, const Words& options)
    : Widget(parent, tk_class) {
    keep_fonts_of(options);  // rows made and dropped again find their fonts ready
    Words words{tk_class, path()};
    words.insert(words.end(), options.begin(), options.end());
    Tk::get().call(words);
}

void TkWidget::configure(const Record& options) { Widget::configure(options); }

Record TkWidget::cget(const std::string& key) const { return Widget::cget(key); }

bool path_within(const std::string& path, const std::string& root) {
    return !root.empty() && (path == root || path.rfind(root + ".", 0) == 0);
}

Widget* find_widget(Widget& root, const std::string& path) {
    Widget* w = &root;
    while (w) {
        if (w->path() == path) return w;
        Widget* next = nullptr;
        for (const auto& c : w->children())
            if (path_within(path, c->path()) || path_within(path, c->inner())) {
                next = c.get();
                break;
            }
        w = next;
    }
    return nullptr;
}

Widget* find_live_widget(Widget& root, const std::string& path) {
    Widget* w = find_widget(root, path);
    return w && w->exists() ? w : nullptr;
}

}  // namespace varokan::ui
