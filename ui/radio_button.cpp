#include "ui/radio_button.h"

#include "ui/theme.h"

namespace varokan::ui {

namespace {
constexpr int TEXT_GAP = 6;  // logical px between the ring and the text
}

RadioButton::RadioButton(Widget* parent, const Record& options, Callback command)
    : Themed(parent, "RadioButton", options), ring_(path(), "ring"), content_(path()),
      command_(std::move(command)) {
    if (!has("radiobutton_width")) opts_["radiobutton_width"] = 22;
    if (!has("radiobutton_height")) opts_["radiobutton_height"] = 22;
    if (!has("border_width_unchecked")) opts_["border_width_unchecked"] = 3;
    if (!has("border_width_checked")) opts_["border_width_checked"] = 6;
    if (!has("value")) opts_["value"] = "";
    if (!has("cursor")) Tk::get().call({path(), "configure", "-cursor", "hand2"});
    if (has("variable") && !text("variable").empty()) {
        use_variable(text("variable"));
    } else {
        own_var_ = std::make_unique<Variable>();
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
        if (e.x >= 0 && e.y >= 0 && e.x < width() && e.y < height()) invoke();
        return Flow::Go;
    }, true);
    redraw();
}

void RadioButton::use_variable(const std::string& name) {
    var_name_ = name;
    opts_["variable"] = name;
    trace_write(name, [this] { refresh(); });
}

bool RadioButton::take_option(const std::string& key, const Record& value) {
    if (key != "variable") return false;
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name.empty() || name == var_name_) return true;
    own_var_.reset();
    use_variable(name);
    refresh();
    return true;
}

bool RadioButton::selected() const { return var_get(var_name_) == value(); }

void RadioButton::select() {
    var_set(var_name_, value());
    refresh();  // also when the variable's trace went away with an unset
}

void RadioButton::deselect() {
    if (selected()) var_set(var_name_, "");
    refresh();
}

void RadioButton::invoke() {
    if (disabled()) return;
    if (!selected()) select();
    Callback run = command_;  // the command may destroy this button
    if (run) run();
}

void RadioButton::set_hover(bool on) {
    if (on && disabled()) on = false;
    if (on == hovered_) return;
    hovered_ = on;
    refresh();
}

void RadioButton::refresh() {
    if (drawn_w_ > 0 && drawn_h_ > 0) draw(drawn_w_, drawn_h_);
    else draw(std::max(req_width(), 1), std::max(req_height(), 1));
}

void RadioButton::request_size() {
    const std::string text_color = disabled() && has("text_color_disabled")
                                       ? color("text_color_disabled")
                                       : color("text_color");
    auto [cw, ch] = content_.set(text("text"), font(), text_color, 0, "left", "", "");
    const int rw = scaled("radiobutton_width"), rh = scaled("radiobutton_height");
    const int w = cw > 0 ? rw + px(TEXT_GAP) + cw : rw;
    request(std::max(scaled("width"), w), std::max({scaled("height"), rh, ch}));
}

void RadioButton::draw(int width, int height) {
    const int rw = scaled("radiobutton_width"), rh = scaled("radiobutton_height");
    const bool on = selected();
    const bool hover = hovered_ && !disabled() && has("hover_color");
    // A ring is a rounded square whose radius is half its side; its corner pictures are
    // blended, so the circle is smooth.
    RoundLook look;
    look.radius = std::min(rw, rh) / 2;
    look.border_width = on ? scaled("border_width_checked") : scaled("border_width_unchecked");
    look.behind = behind();
    look.fill = look.behind;
    look.border = color(hover ? "hover_color" : on ? "fg_color" : "border_color");
    ring_.draw(0, (height - rh) / 2, rw, rh, look);
    content_.place(width, height, rw + px(TEXT_GAP), 0, "w");
}

}  // namespace varokan::ui
