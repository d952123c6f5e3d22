/*
 * Draws a two-part face with an arrow and a text item, and ties it to a Tcl variable that is the
 * only store of the choice. A pick from the list and a call of set() both write that variable, and
 * the write trace repaints the text through show_value(). The list is a DropdownMenu that gets its
 * values as they change and its look just before it opens. draw() records the face size, which
 * show_value() needs when a trace runs it outside a draw.
 */
#include "ui/option_menu.h"

#include <algorithm>

#include "ui/theme.h"

namespace varokan::ui {

namespace {
// Options of the list that the menu passes on, by the name the menu takes them under.
}  // namespace

OptionMenu::OptionMenu(Widget* parent, const Record& options, Command command)
    : Themed(parent, "OptionMenu", options, "hand2"),
      left_(path(), "left", PartRoundRect::Left),
      right_(path(), "right", PartRoundRect::Right),
      command_(std::move(command)) {
    if (!has("width")) opts_["width"] = 140;
    if (!has("height")) opts_["height"] = 28;
    values_ = texts_of(cget("values"));
    Tk& tk = Tk::get();
    arrow_ = tk.call({path(), "create", "image", 0, 0, "-anchor", "center"});
    text_ = tk.call({path(), "create", "text", 0, 0, "-anchor", "w", "-text", ""});

    // The variable is written before the command runs, so a command that calls get() sees the new
    // value.
    menu_ = make<DropdownMenu>(Record::object(), [this](const std::string& value) {
        set(value);
        Command run = command_;  // the command may destroy this menu
        if (run) run(value);
    });
    menu_->set_values(values_);

    // With no values the starting choice is the empty text.
    const std::string first = values_.empty() ? "" : values_.front();
    const std::string given = text("variable");
    if (!given.empty()) {
        if (tk.call({"info", "exists", given}) != "1") var_set(given, first);
        use_variable(given);
    } else {
        own_var_ = std::make_unique<Variable>(first);
        use_variable(own_var_->name());
    }

    Widget::bind(
        "<Enter>",
        [this](const Event&) {
            set_hover(true);
            return Flow::Go;
        },
        true);
    Widget::bind(
        "<Leave>",
        [this](const Event&) {
            set_hover(false);
            return Flow::Go;
        },
        true);
    Widget::bind(
        "<ButtonPress-1>",
        [this](const Event&) {
            if (is_open())
                close();
            else
                open();
            return Flow::Go;
        },
        true);
    redraw();
}

// Writing the variable from anywhere, not only through set(), repaints the face.
void OptionMenu::use_variable(const std::string& name) {
    var_name_ = name;
    trace_write(var_name_, [this] { show_value(); });
}

void OptionMenu::set(const std::string& value) {
    var_set(var_name_, value);  // the trace shows it
}

std::string OptionMenu::get() const { return var_get(var_name_); }

void OptionMenu::sync_dropdown_options() { menu_->follow_owner(*this); }

void OptionMenu::open() {
    // Each of these cases leaves the list as it is; an empty list is never opened.
    if (disabled() || values_.empty() || is_open()) return;
    // Done at every opening, so changes of look made since the last one are picked up.
    sync_dropdown_options();
    menu_->open(*this, get());
}

void OptionMenu::close() { menu_->close(); }

bool OptionMenu::take_option(const std::string& key, const Record& value) {
    if (key == "values") {
        opts_[key] = value;
        values_ = texts_of(value);
        menu_->set_values(values_);  // the choice stays what it was
        return true;
    }
    if (key == "variable") {
        const std::string name = value.is_string() ? value.get<std::string>() : "";
        opts_[key] = value;
        // An empty name keeps the menu on its present variable, and the same name needs no second
        // trace.
        if (name.empty() || name == var_name_) return true;
        // get() still reads the old variable here, so the choice carries over to a new one. This
        // has to happen before own_var_ is released and var_name_ changes.
        if (Tk::get().call({"info", "exists", name}) != "1") var_set(name, get());
        own_var_.reset();
        use_variable(name);
        // Moving to a variable that already exists writes nothing, so no trace would show its
        // value.
        show_value();
        return true;
    }
    // Closes the list and drops the hover look, then falls through to return false, so the option
    // is not claimed here.
    if (key == "state" && value == "disabled") {
        close();
        hovered_ = false;
    }
    return false;
}

void OptionMenu::set_hover(bool on) {
    // A disabled menu never takes the hover look, but can still lose it.
    if (on && disabled()) on = false;
    if (on == hovered_) return;
    hovered_ = on;
    draw(std::max(drawn_w_, 1), std::max(drawn_h_, 1));
}

int OptionMenu::button_width(int width, int height) const {
    // Square to the height, but at most a third of the width and at least px(20). Unscaled, a 140
    // by 28 face gives 28; at width 45 the third is 15, so the inner max lifts the upper bound to
    // 20. Without it the bounds could cross, which std::clamp does not allow.
    return std::clamp(height, px(20), std::max(px(20), width / 3));
}

void OptionMenu::request_size() { request(scaled("width"), scaled("height")); }

void OptionMenu::draw(int width, int height) {
    // Until the window is mapped, the requested size is the least it is drawn at.
    if (!mapped()) {
        width = std::max(width, req_width());
        height = std::max(height, req_height());
    }
    face_w_ = width;
    face_h_ = height;
    const int r = scaled("corner_radius");
    const int bw = button_width(width, height);
    const std::string hover = color("button_hover_color");
    const std::string back = behind();
    left_.draw(0, 0, width - bw, height, r, hovered_ ? hover : color("fg_color"), back);
    right_.draw(width - bw, 0, bw, height, r, hovered_ ? hover : color("button_color"), back);
    Tk& tk = Tk::get();
    const std::string fg = disabled() && has("text_color_disabled") ? color("text_color_disabled")
                                                                    : color("text_color");
    tk.call({path(), "itemconfigure", arrow_, "-image", arrow_image(px(10), px(6), fg)});
    tk.call({path(), "coords", arrow_, width - bw / 2, height / 2});
    show_value();
}

void OptionMenu::show_value() {
    // Nothing to configure until the constructor has made the text item.
    if (text_.empty()) return;
    const int width = face_w_, height = face_h_;
    const int bw = button_width(width, height);
    const int pad = std::max(px(8), scaled("corner_radius") / 2 + px(3));
    // Unscaled, a face 140 wide with a 28 arrow part and corner radius 6 has pad 8, leaving 140 -
    // 28 - 8 - 4 = 100 for the text.
    const int room = std::max(0, width - bw - pad - px(4));  // a small gap before the arrow part
    const std::string f = font();
    const std::string fg = disabled() && has("text_color_disabled") ? color("text_color_disabled")
                                                                    : color("text_color");
    const bool centre = text("anchor") == "center";
    Tk& tk = Tk::get();
    tk.call({path(), "itemconfigure", text_, "-text", elide_text(get(), f, room), "-font", f,
             "-fill", fg, "-anchor", centre ? "center" : "w"});
    // Centring is over the part left of the arrow, not the whole face: x is 56 for widths 140 and
    // 28.
    tk.call({path(), "coords", text_, centre ? (width - bw) / 2 : pad, height / 2});
}

}  // namespace varokan::ui
