#include "ui/switch.h"

#include <tcl.h>

#include "ui/theme.h"

namespace varokan::ui {

namespace {

constexpr int TEXT_GAP = 6;  // logical px between the track and the text

// Whether a variable's value means "on": the on value itself, or, while the on value is
// the usual "1", any Tcl true ("true", "yes", "on", a non-zero number).
bool means_on(const std::string& value, const std::string& on_value) {
    if (value == on_value) return true;
    if (on_value != "1") return false;
    int b = 0;
    return Tcl_GetBoolean(nullptr, value.c_str(), &b) == TCL_OK && b;
}

}  // namespace

Switch::Switch(Widget* parent, const Record& options, Callback command)
    : Themed(parent, "Switch", options), track_(path(), "track"), knob_(path(), "knob"),
      content_(path()), command_(std::move(command)) {
    if (!has("width")) opts_["width"] = 46;
    if (!has("height")) opts_["height"] = 24;
    if (!has("switch_width")) opts_["switch_width"] = 42;
    if (!has("switch_height")) opts_["switch_height"] = 22;
    if (!has("cursor")) Tk::get().call({path(), "configure", "-cursor", "hand2"});
    if (has("variable") && !text("variable").empty()) {
        use_variable(text("variable"));
    } else {
        own_var_ = std::make_unique<Variable>(off_value());
        use_variable(own_var_->name());
    }
    Widget::bind("<Enter>", [this](const Event&) {
        set_hover(true);
        return Flow::Go;
    }, true);
    Widget::bind("<Leave>", [this](const Event&) {
        set_hover(false);
        return Flow::Go;
    }, true);
    Widget::bind("<ButtonRelease-1>", [this](const Event& e) {
        if (e.x >= 0 && e.y >= 0 && e.x < width() && e.y < height()) toggle();
        return Flow::Go;
    }, true);
    redraw();
}

std::string Switch::on_value() const { return has("onvalue") ? text("onvalue") : "1"; }
std::string Switch::off_value() const { return has("offvalue") ? text("offvalue") : "0"; }

void Switch::use_variable(const std::string& name) {
    var_name_ = name;
    opts_["variable"] = name;
    // A variable that does not exist yet starts off, as Tk's own check buttons do.
    if (Tk::get().call({"info", "exists", name}) != "1") var_set(name, off_value());
    trace_write(name, [this] { refresh(); });
}

bool Switch::take_option(const std::string& key, const Record& value) {
    if (key != "variable") return false;
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name.empty() || name == var_name_) return true;
    own_var_.reset();
    use_variable(name);
    refresh();
    return true;
}

bool Switch::get() const { return means_on(var_get(var_name_), on_value()); }

void Switch::select() {
    var_set(var_name_, on_value());
    refresh();  // also when the variable's trace went away with an unset
}

void Switch::deselect() {
    var_set(var_name_, off_value());
    refresh();
}

void Switch::toggle() {
    if (disabled()) return;
    if (get()) deselect();
    else select();
    Callback run = command_;  // the command may destroy this switch
    if (run) run();
}

void Switch::set_hover(bool on) {
    if (on && disabled()) on = false;
    if (on == hovered_) return;
    hovered_ = on;
    refresh();
}

void Switch::refresh() {
    if (drawn_w_ > 0 && drawn_h_ > 0) draw(drawn_w_, drawn_h_);
    else draw(std::max(req_width(), 1), std::max(req_height(), 1));
}

void Switch::request_size() {
    const std::string text_color = disabled() && has("text_color_disabled")
                                       ? color("text_color_disabled")
                                       : color("text_color");
    auto [cw, ch] = content_.set(text("text"), font(), text_color, 0, "left", "", "");
    const int tw = scaled("switch_width"), th = scaled("switch_height");
    const int x0 = std::max(0, (scaled("width") - tw) / 2);
    const int w = cw > 0 ? x0 + tw + px(TEXT_GAP) + cw : x0 + tw;
    request(std::max(scaled("width"), w), std::max({scaled("height"), th, ch}));
}

void Switch::draw(int width, int height) {
    const int tw = scaled("switch_width"), th = scaled("switch_height");
    const int x0 = std::max(0, (scaled("width") - tw) / 2);
    const int y0 = (height - th) / 2;
    const bool on = get();

    RoundLook track;
    track.radius = has("corner_radius") ? scaled("corner_radius") : th / 2;
    track.fill = on ? color("progress_color") : color("fg_color");
    track.behind = behind();
    track_.draw(x0, y0, tw, th, track);

    // The knob is a circle inset from the track's ends, drawn see-through at its edge so
    // that it blends onto the track's colour.
    const int inset = std::max(1, th / 11);
    const int d = std::max(2, th - 2 * inset);
    RoundLook knob;
    knob.radius = d / 2;
    const bool hover = hovered_ && !disabled() && has("button_hover_color");
    knob.fill = color(hover ? "button_hover_color" : "button_color");
    knob.behind = "";
    knob_.draw(on ? x0 + tw - inset - d : x0 + inset, y0 + inset, d, d, knob);
    if (!stacked_) {
        Tk::get().call({path(), "raise", knob_.tag(), track_.tag()});
        stacked_ = true;
    }
    content_.place(width, height, x0 + tw + px(TEXT_GAP), 0, "w");
}

}  // namespace varokan::ui
