#include "ui/scrollable_frame.h"

#include <charconv>
#include <cmath>
#include <map>

#include "ui/theme.h"

namespace varokan::ui {

namespace {

constexpr double WHEEL_STEP = 90;  // logical px a wheel notch scrolls
constexpr int BAR_THICKNESS = 16;  // logical px of the scroll bar

double parse_number(const std::string& text, double fallback) {
    double v = fallback;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && std::isfinite(v) ? v : fallback;
}

// A frame's theme values, and the second surface colour inside a frame, as frames have.
Record with_frame_look(Widget* parent, const Record& options) {
    Record o = options.is_object() ? options : Record::object();
    for (const char* key : {"fg_color", "border_color", "corner_radius", "border_width"})
        if (!o.contains(key)) o[key] = theme_value("Frame", key);
    if (!options.contains("fg_color") && parent && parent->kind() == "Frame")
        o["fg_color"] = theme_value("Frame", "top_fg_color");
    return o;
}

// The wheel reaches a scrollable frame over any widget inside it, whenever that widget
// was made: one handler on Tk's "all" tag (after the widget's own and class bindings,
// so a child that handles the wheel itself and breaks keeps it) finds the innermost
// frame whose path the widget's path lies under.
struct WheelFrames {
    int generation = -1;
    std::map<std::string, ScrollableFrame*> by_path;
};

WheelFrames& wheel_frames() {
    static WheelFrames frames;
    if (frames.generation == Tk::generation()) return frames;
    frames.by_path.clear();
    frames.generation = Tk::generation();
    Tk& tk = Tk::get();
    // Lives as long as the interpreter, as the binding on "all" does.
    const std::string cmd = tk.event_command(
        [](const Event& e) {
            double notches = 0;
            if (e.button == 4)
                notches = -1;
            else if (e.button == 5)
                notches = 1;
            else if (e.delta != 0)
                notches = -e.delta / 120.0;
            if (notches == 0) return Flow::Go;
            Tk& tk = Tk::get();
            std::string toplevel;
            std::string p = e.widget;
            while (!p.empty()) {
                auto it = wheel_frames().by_path.find(p);
                if (it != wheel_frames().by_path.end()) {
                    // A window of its own (a popup made inside a row) is not part of the frame.
                    try {
                        if (toplevel.empty()) toplevel = tk.call({"winfo", "toplevel", e.widget});
                        if (tk.call({"winfo", "toplevel", p}) != toplevel) return Flow::Go;
                    } catch (const TclError&) {
                        return Flow::Go;  // the widget went away during the event
                    }
                    if (it->second->scroll_notches(notches, e.shift())) return Flow::Go;
                }
                const size_t dot = p.rfind('.');
                if (dot == 0 || dot == std::string::npos) break;
                p.resize(dot);
            }
            return Flow::Go;
        },
        "wheel");
    const std::string script = "+" + Tk::bind_script(cmd);
    for (const char* seq : {"<Button-4>", "<Button-5>", "<MouseWheel>"})
        tk.call({"bind", "all", seq, script});
    return frames;
}

int64_t g_frames = 0;

}  // namespace

ScrollableFrame::ScrollableFrame(Widget* parent, const Record& options)
    : Themed(parent, "ScrollableFrame", with_frame_look(parent, options)), shape_(path(), "shape") {
    if (!has("orientation")) opts_["orientation"] = "vertical";
    if (!has("width")) opts_["width"] = 200;
    if (!has("height")) opts_["height"] = 200;
    Tk& tk = Tk::get();

    // The scroll bar is made while inner() is still this canvas, so that it sits beside
    // the scrolling canvas and not in it.
    Record bar = Record{{"orientation", vertical() ? "vertical" : "horizontal"}};
    for (const char* key : {"fg_color", "button_color", "button_hover_color"})
        if (has(std::string("scrollbar_") + key)) bar[key] = opts_[std::string("scrollbar_") + key];
    scrollbar_ = std::make_unique<Scrollbar>(this, bar);

    canvas_ = path() + ".canvas";
    tk.call({"canvas", canvas_, "-highlightthickness", 0, "-borderwidth", 0, "-width", 0, "-height",
             0, "-yscrollincrement", 1, "-xscrollincrement", 1});
    inner_ = canvas_ + ".inner";
    tk.call(
        {"frame", inner_, "-borderwidth", 0, "-highlightthickness", 0, "-width", 0, "-height", 0});
    window_item_ = tk.call({canvas_, "create", "window", 0, 0, "-anchor", "nw", "-window", inner_});

    // The canvas reports its view to the scroll bar and to the show/hide rule; the bar
    // moves the canvas.
    const std::string view_cmd = own([this](const std::vector<std::string>& args) {
        if (args.size() >= 2) on_view(parse_number(args[0], 0), parse_number(args[1], 1));
        return std::string();
    });
    tk.call({canvas_, "configure", vertical() ? "-yscrollcommand" : "-xscrollcommand", view_cmd});
    scrollbar_->set_command([this](const std::vector<std::string>& args) {
        Words words{canvas_, vertical() ? "yview" : "xview"};
        for (const auto& a : args) words.emplace_back(a);
        Tk::get().call(words);
    });

    // Size changes of the canvas and of the content arrive through a tag of this frame
    // put first on both, so that bindings callers make on the frame cannot replace them.
    tag_ = "VrScroll" + std::to_string(++g_frames);
    tk.call({"bind", tag_, "<Configure>", Tk::bind_script(own_event([this](const Event& e) {
                 if (e.widget == canvas_)
                     on_canvas_size(e.width, e.height);
                 else if (e.widget == inner_)
                     on_content_size(e.width, e.height);
                 return Flow::Go;
             }))});
    // The canvas moves and sizes an embedded window only while some of it is in view: when
    // content shrinks to above the view, the frame is unmapped at its old size and no
    // <Configure> comes. Its item's box has the new size; the scroll region follows it,
    // which brings the view back onto the content.
    tk.call({"bind", tag_, "<Unmap>", Tk::bind_script(own_event([this](const Event& e) {
                 if (e.widget != inner_) return Flow::Go;
                 auto box = split_list(Tk::get().call({canvas_, "bbox", window_item_}));
                 if (box.size() == 4)
                     on_content_size(std::stoi(box[2]) - std::stoi(box[0]),
                                     std::stoi(box[3]) - std::stoi(box[1]));
                 return Flow::Go;
             }))});
    for (const auto& w : {canvas_, inner_}) {
        auto tags = split_list(tk.call({"bindtags", w}));
        tags.insert(tags.begin(), tag_);
        tk.call({"bindtags", w, tags});
    }
    wheel_frames().by_path[path()] = this;
    redraw();
}

ScrollableFrame::~ScrollableFrame() {
    if (!alive()) return;
    auto& frames = wheel_frames();
    auto it = frames.by_path.find(path());
    if (it != frames.by_path.end() && it->second == this) frames.by_path.erase(it);
    // Bindings of a tag outlive the windows that carried it, but not the application: once
    // its main window is destroyed (the program closing) they are gone, and Tk refuses
    // every command of its own.
    if (!Tk::get().main_window_alive()) return;
    Tk::get().try_call({"bind", tag_, "<Configure>", ""});
    Tk::get().try_call({"bind", tag_, "<Unmap>", ""});
}

int ScrollableFrame::inset() const {
    // Far enough in that the square canvas stays inside the rounded corners.
    const int r = scaled("corner_radius");
    return scaled("border_width") + static_cast<int>(std::ceil(r * (1 - std::sqrt(0.5))));
}

int ScrollableFrame::bar_thickness() const { return px(BAR_THICKNESS); }

void ScrollableFrame::request_size() {
    const int pad = 2 * inset();
    if (vertical())
        request(scaled("width") + bar_thickness() + pad, scaled("height") + pad);
    else
        request(scaled("width") + pad, scaled("height") + bar_thickness() + pad);
}

void ScrollableFrame::redraw() {
    const std::string fill = fill_for_children();
    Tk::get().call({canvas_, "configure", "-background", fill});
    Tk::get().call({inner_, "configure", "-background", fill});
    Themed::redraw();
    scrollbar_->redraw_tree();
}

void ScrollableFrame::draw(int width, int height) {
    RoundLook look;
    look.radius = scaled("corner_radius");
    look.border_width = scaled("border_width");
    look.fill = mode_color(cget("fg_color"));
    look.border = color("border_color");
    look.behind = behind();
    shape_.draw(0, 0, width, height, look);
    place_parts(width, height);
}

void ScrollableFrame::place_parts(int width, int height) {
    Tk& tk = Tk::get();
    const int in = inset();
    const int bar = bar_shown_ ? bar_thickness() : 0;
    const int cw = std::max(1, width - 2 * in - (vertical() ? bar : 0));
    const int ch = std::max(1, height - 2 * in - (vertical() ? 0 : bar));
    tk.call({"place", canvas_, "-in", path(), "-x", in, "-y", in, "-width", cw, "-height", ch});
    if (!bar_shown_) {
        tk.call({"place", "forget", scrollbar_->path()});
        return;
    }
    if (vertical())
        tk.call({"place", scrollbar_->path(), "-in", path(), "-x", width - in - bar, "-y", in,
                 "-width", bar, "-height", ch});
    else
        tk.call({"place", scrollbar_->path(), "-in", path(), "-x", in, "-y", height - in - bar,
                 "-width", cw, "-height", bar});
}

void ScrollableFrame::on_canvas_size(int w, int h) {
    if (w == canvas_w_ && h == canvas_h_) return;
    canvas_w_ = w;
    canvas_h_ = h;
    // The inner frame spans the canvas across the scrolling direction.
    Tk::get().call({canvas_, "itemconfigure", window_item_, vertical() ? "-width" : "-height",
                    std::max(1, vertical() ? w : h)});
}

void ScrollableFrame::on_content_size(int w, int h) {
    content_w_ = w;
    content_h_ = h;
    Tk::get().call({canvas_, "configure", "-scrollregion",
                    std::vector<std::string>{"0", "0", std::to_string(w), std::to_string(h)}});
}

std::pair<double, double> ScrollableFrame::view() const {
    auto parts = split_list(Tk::get().call({canvas_, vertical() ? "yview" : "xview"}));
    if (parts.size() != 2) return {0, 1};
    return {parse_number(parts[0], 0), parse_number(parts[1], 1)};
}

void ScrollableFrame::on_view(double first, double last) {
    scrollbar_->set(first, last);
    const bool fits = first <= 0 && last >= 1;
    if (fits) carry_ = 0;
    if (bar_shown_ == !fits) return;
    bar_shown_ = !fits;
    if (drawn_w_ > 0 && drawn_h_ > 0)
        place_parts(drawn_w_, drawn_h_);
    else
        place_parts(std::max(req_width(), 1), std::max(req_height(), 1));
}

void ScrollableFrame::hide_scrollbar_if_fits() {
    Tk::get().layer_update_idletasks();  // the content's size is settled at idle time
    auto [first, last] = view();
    on_view(first, last);
}

bool ScrollableFrame::scroll_notches(double notches, bool shift) {
    if (notches == 0 || !std::isfinite(notches)) return false;
    if (shift && vertical()) return false;  // sideways scrolling belongs to others
    auto [first, last] = view();
    if (first <= 0 && last >= 1) return false;
    if ((notches > 0 && last >= 1) || (notches < 0 && first <= 0)) {
        carry_ = 0;  // at the end already: no remainder builds up against it
        return true;
    }
    const double want = notches * WHEEL_STEP * scaling() + carry_;
    const double whole = std::trunc(want);
    carry_ = want - whole;
    if (whole != 0)
        Tk::get().call({canvas_, vertical() ? "yview" : "xview", "scroll",
                        static_cast<long long>(whole), "units"});
    return true;
}

void ScrollableFrame::scroll_to(double fraction) {
    if (!std::isfinite(fraction)) return;
    carry_ = 0;
    Tk::get().call(
        {canvas_, vertical() ? "yview" : "xview", "moveto", std::clamp(fraction, 0.0, 1.0)});
}

}  // namespace varokan::ui
