#include "ui/toggle.h"

#include <tcl.h>

#include <algorithm>

#include "ui/theme.h"

namespace varokan::ui {

namespace {
constexpr int TEXT_GAP = 6;  // logical px between the indicator and the text
}

Toggle::Toggle(Widget* parent, const std::string& kind, const Record& options, Callback command,
               bool on_off)
    : Themed(parent, kind, options, "hand2"),
      content_(path()),
      on_off_(on_off),
      command_(std::move(command)) {
    if (has("variable") && !text("variable").empty()) {
        use_variable(text("variable"));
    } else {
        own_var_ = on_off_ ? std::make_unique<Variable>(off_value()) : std::make_unique<Variable>();
        use_variable(own_var_->name());
    }
    on_hover_and_click([this](bool on) { set_hover(on); }, [this] { click(); });
}

std::string Toggle::on_value() const { return has("onvalue") ? text("onvalue") : "1"; }
std::string Toggle::off_value() const { return has("offvalue") ? text("offvalue") : "0"; }

void Toggle::use_variable(const std::string& name) {
    var_name_ = name;
    opts_["variable"] = name;
    if (on_off_ && Tk::get().call({"info", "exists", name}) != "1") var_set(name, off_value());
    trace_write(name, [this] { refresh(); });
}

bool Toggle::take_option(const std::string& key, const Record& value) {
    if (key != "variable") return false;
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name.empty() || name == var_name_) return true;
    own_var_.reset();
    use_variable(name);
    refresh();
    return true;
}

bool Toggle::is_on() const {
    const std::string value = value_now(), on = on_value();
    if (value == on) return true;
    if (on != "1") return false;
    int b = 0;
    return Tcl_GetBoolean(nullptr, value.c_str(), &b) == TCL_OK && b;
}

void Toggle::set_value(const std::string& value) {
    var_set(var_name_, value);
    refresh();
}

void Toggle::flip() {
    if (disabled()) return;
    set_value(is_on() ? off_value() : on_value());
    run_command();
}

void Toggle::run_command() {
    Callback run = command_;  // the command may destroy this widget
    if (run) run();
}

void Toggle::set_hover(bool on) {
    if (on && disabled()) on = false;
    if (on == hovered_) return;
    hovered_ = on;
    refresh();
}

void Toggle::refresh() {
    if (drawn_w_ > 0 && drawn_h_ > 0)
        draw(drawn_w_, drawn_h_);
    else
        draw(std::max(req_width(), 1), std::max(req_height(), 1));
}

void Toggle::request_with_text(int indicator_right, int indicator_h) {
    const std::string text_color = disabled() && has("text_color_disabled")
                                       ? color("text_color_disabled")
                                       : color("text_color");
    auto [cw, ch] = content_.set(text("text"), font(), text_color, 0, "left", "", "");
    const int w = cw > 0 ? indicator_right + px(TEXT_GAP) + cw : indicator_right;
    request(std::max(scaled("width"), w), std::max({scaled("height"), indicator_h, ch}));
}

void Toggle::place_text(int width, int height, int indicator_right) {
    content_.place(width, height, indicator_right + px(TEXT_GAP), 0, "w");
}

}  // namespace varokan::ui
