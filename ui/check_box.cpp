#include "ui/check_box.h"

#include <tcl.h>

#include <cmath>

#include "ui/theme.h"

namespace varokan::ui {

namespace {

constexpr int TEXT_GAP = 6;  // logical px between the box and the text

// Whether a variable's value means "on": the on value itself, or, while the on value is
// the usual "1", any Tcl true ("true", "yes", "on", a non-zero number).
bool means_on(const std::string& value, const std::string& on_value) {
    if (value == on_value) return true;
    if (on_value != "1") return false;
    int b = 0;
    return Tcl_GetBoolean(nullptr, value.c_str(), &b) == TCL_OK && b;
}

}  // namespace

CheckBox::CheckBox(Widget* parent, const Record& options, Callback command)
    : Themed(parent, "CheckBox", options), box_(path(), "box"), content_(path()),
      command_(std::move(command)) {
    if (!has("checkbox_width")) opts_["checkbox_width"] = 24;
    if (!has("checkbox_height")) opts_["checkbox_height"] = 24;
    if (!has("cursor")) Tk::get().call({path(), "configure", "-cursor", "hand2"});
    // Made before the box's items, which go below everything: the tick stays on top.
    tick_ = Tk::get().call({path(), "create", "line", 0, 0, 0, 0, "-capstyle", "round",
                            "-joinstyle", "round", "-state", "hidden", "-tags", "tick"});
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

std::string CheckBox::on_value() const { return has("onvalue") ? text("onvalue") : "1"; }
std::string CheckBox::off_value() const { return has("offvalue") ? text("offvalue") : "0"; }

void CheckBox::use_variable(const std::string& name) {
    var_name_ = name;
    opts_["variable"] = name;
    // A variable that does not exist yet starts off, as Tk's own check buttons do.
    if (Tk::get().call({"info", "exists", name}) != "1") var_set(name, off_value());
    trace_write(name, [this] { refresh(); });
}

bool CheckBox::take_option(const std::string& key, const Record& value) {
    if (key != "variable") return false;
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name.empty() || name == var_name_) return true;
    own_var_.reset();
    use_variable(name);
    refresh();
    return true;
}

bool CheckBox::get() const { return means_on(var_get(var_name_), on_value()); }

void CheckBox::select() {
    var_set(var_name_, on_value());
    refresh();  // also when the variable's trace went away with an unset
}

void CheckBox::deselect() {
    var_set(var_name_, off_value());
    refresh();
}

void CheckBox::toggle() {
    if (disabled()) return;
    if (get()) deselect();
    else select();
    Callback run = command_;  // the command may destroy this check box
    if (run) run();
}

void CheckBox::set_hover(bool on) {
    if (on && disabled()) on = false;
    if (on == hovered_) return;
    hovered_ = on;
    refresh();
}

void CheckBox::refresh() {
    if (drawn_w_ > 0 && drawn_h_ > 0) draw(drawn_w_, drawn_h_);
    else draw(std::max(req_width(), 1), std::max(req_height(), 1));
}

void CheckBox::request_size() {
    const std::string text_color = disabled() && has("text_color_disabled")
                                       ? color("text_color_disabled")
                                       : color("text_color");
    auto [cw, ch] = content_.set(text("text"), font(), text_color, 0, "left", "", "");
    const int bw = scaled("checkbox_width"), bh = scaled("checkbox_height");
    const int w = cw > 0 ? bw + px(TEXT_GAP) + cw : bw;
    request(std::max(scaled("width"), w), std::max({scaled("height"), bh, ch}));
}

void CheckBox::draw(int width, int height) {
    const int bw = scaled("checkbox_width"), bh = scaled("checkbox_height");
    const int y0 = (height - bh) / 2;
    const bool on = get();
    const bool hover = hovered_ && !disabled() && has("hover_color");

    RoundLook look;
    look.radius = scaled("corner_radius");
    look.border_width = scaled("border_width");
    look.behind = behind();
    if (on) {
        look.fill = color(hover ? "hover_color" : "fg_color");
        look.border = look.fill;
    } else {
        look.fill = look.behind;
        look.border = color(hover ? "hover_color" : "border_color");
    }
    box_.draw(0, y0, bw, bh, look);

    // The tick: a short stroke down to the lower left third, a long one up to the right.
    auto at = [&](double fx, double fy) {
        return std::pair<double, double>{fx * bw, y0 + fy * bh};
    };
    auto [ax, ay] = at(0.25, 0.53);
    auto [bx, by] = at(0.43, 0.71);
    auto [cx, cy] = at(0.76, 0.31);
    Tk& tk = Tk::get();
    tk.call({path(), "coords", tick_, ax, ay, bx, by, cx, cy});
    tk.call({path(), "itemconfigure", tick_, "-fill", color("checkmark_color"), "-width",
             std::max(2.0, std::round(std::min(bw, bh) / 8.0)), "-state", on ? "normal" : "hidden"});
    content_.place(width, height, bw + px(TEXT_GAP), 0, "w");
}

}  // namespace varokan::ui
