/*
 * Places a real Tk entry and an arrow part on one canvas and links them to a drop-down menu. The
 * text itself lives in a Tcl variable: set writes it, the entry shows it, and a choice from the
 * menu goes through set before the command runs. draw stores the face size, which the pointer
 * handlers use to tell the arrow part from the field. Options that need more than a redraw are
 * caught in take_option.
 */
#include "ui/combo_box.h"

#include <algorithm>

#include "ui/theme.h"

namespace varokan::ui {

ComboBox::ComboBox(Widget* parent, const Record& options, Command command)
    : Themed(parent, "ComboBox", options),
      field_(path(), "field"),
      button_(path(), "button", PartRoundRect::Right, "field"),
      command_(std::move(command)) {
    if (!has("width")) opts_["width"] = 140;
    if (!has("height")) opts_["height"] = 28;
    values_ = texts_of(cget("values"));
    Tk& tk = Tk::get();
    const std::string given = has("variable") ? text("variable") : text("textvariable");
    if (!given.empty()) {
        var_name_ = given;
    } else {
        // Without a caller's variable the box makes its own and keeps it alive for the entry.
        own_var_ = std::make_unique<Variable>();
        var_name_ = own_var_->name();
    }
    entry_ = path() + ".e";
    tk.call({"entry", entry_, "-relief", "flat", "-borderwidth", 0, "-highlightthickness", 0,
             "-textvariable", var_name_});
    entry_item_ = tk.call({path(), "create", "window", 0, 0, "-anchor", "w", "-window", entry_});
    arrow_ = tk.call({path(), "create", "image", 0, 0, "-anchor", "center"});

    // The value is set and the cursor moved to the end before the command runs, so a command that
    // calls get() reads the new choice.
    menu_ = make<DropdownMenu>(Record::object(), [this](const std::string& value) {
        set(value);
        Tk::get().call({entry_, "icursor", "end"});
        Command run = command_;  // the command may destroy this combo box
        if (run) run(value);
    });
    menu_->set_values(values_);

    // On the canvas only (not the inner entry): the arrow part and the field's margin.
    auto bind = [&](const std::string& sequence, EventCallback fn) {
        // The leading + appends the script to bindings already on the canvas instead of replacing
        // them.
        tk.call({"bind", path(), sequence, "+" + Tk::bind_script(own_event(std::move(fn)))});
    };
    bind("<Motion>", [this](const Event& e) {
        set_hover(e.x >= button_left());
        return Flow::Go;
    });
    bind("<Leave>", [this](const Event&) {
        set_hover(false);
        return Flow::Go;
    });
    bind("<ButtonPress-1>", [this](const Event& e) {
        // The arrow part opens or closes the list; elsewhere a click gives the entry the focus. No
        // disabled check is needed before open(), which makes its own.
        if (e.x >= button_left()) {
            if (is_open())
                close();
            else
                open();
        } else if (!disabled()) {
            Tk::get().call({"focus", entry_});
        }
        return Flow::Go;
    });
    redraw();
}

void ComboBox::set(const std::string& value) {
    var_set(var_name_, value);  // the entry shows its variable, disabled or not
}

std::string ComboBox::get() const { return Tk::get().call({entry_, "get"}); }

// As wide as the box is high, but at least 20 logical pixels.
int ComboBox::button_width(int height) const { return std::max(px(20), height); }

// A face of 140 by 28 at scale 1 gives 140 - 28 = 112, so x from 112 on counts as the arrow.
int ComboBox::button_left() const { return face_w_ - button_width(face_h_); }

void ComboBox::sync_dropdown_options() { menu_->follow_owner(*this); }

void ComboBox::open() {
    if (disabled() || values_.empty() || is_open()) return;
    // Done at each opening, so the menu picks up options changed since the last one.
    sync_dropdown_options();
    menu_->open(*this, get());
}

void ComboBox::close() { menu_->close(); }

// Returns true for options fully dealt with here, which is why those branches store into opts_
// themselves; false leaves the option to the caller.
bool ComboBox::take_option(const std::string& key, const Record& value) {
    if (key == "values") {
        opts_[key] = value;
        values_ = texts_of(value);
        menu_->set_values(values_);
        return true;
    }
    if (key == "variable" || key == "textvariable") {
        const std::string name = value.is_string() ? value.get<std::string>() : "";
        opts_[key] = value;
        // No name, or the name in use, keeps the present variable; going on with the same name
        // would destroy own_var_ while the entry still relies on it.
        if (name.empty() || name == var_name_) return true;
        var_name_ = name;
        own_var_.reset();
        Tk::get().call({entry_, "configure", "-textvariable", var_name_});
        return true;
    }
    if (key == "state" && value == "disabled") {
        close();
        // Cleared directly, as set_hover would draw at once.
        hovered_ = false;
    }
    return false;
}

void ComboBox::set_hover(bool on) {
    if (on && disabled()) on = false;
    if (on == hovered_) return;
    hovered_ = on;
    draw(face_w_, face_h_);
}

// The background is the field's fill in every entry state, so the entry blends into the shape
// drawn around it.
void ComboBox::style_entry() {
    const std::string fill = color("fg_color");
    const std::string fg = color("text_color");
    const std::string off = has("text_color_disabled") ? color("text_color_disabled") : fg;
    Tk::get().call({entry_,
                    "configure",
                    "-background",
                    fill,
                    "-disabledbackground",
                    fill,
                    "-readonlybackground",
                    fill,
                    "-foreground",
                    fg,
                    "-disabledforeground",
                    off,
                    "-insertbackground",
                    fg,
                    "-font",
                    font(),
                    "-justify",
                    has("justify") ? text("justify") : "left",
                    "-state",
                    disabled() ? "disabled" : "normal"});
}

void ComboBox::request_size() {
    // draw sets only the entry's place and size, so its font, colors and state are brought up to
    // date here.
    style_entry();
    request(scaled("width"), scaled("height"));
}

void ComboBox::draw(int width, int height) {
    // Before the widget is on screen the given size may be too small, so the requested size is the
    // floor. This must precede the lines that store the face size, which button_left() reads.
    if (!mapped()) {
        width = std::max(width, req_width());
        height = std::max(height, req_height());
    }
    face_w_ = width;
    face_h_ = height;
    RoundLook look;
    look.radius = scaled("corner_radius");
    look.border_width = scaled("border_width");
    look.fill = color("fg_color");
    look.border = color("border_color");
    look.behind = behind();
    field_.draw(0, 0, width, height, look);
    const int bw = button_width(height);
    button_.draw(width - bw, 0, bw, height, look.radius,
                 hovered_ ? color("button_hover_color") : color("button_color"), look.behind);
    Tk& tk = Tk::get();
    const std::string fg = disabled() && has("text_color_disabled") ? color("text_color_disabled")
                                                                    : color("text_color");
    tk.call({path(), "itemconfigure", arrow_, "-image", arrow_image(px(10), px(6), fg)});
    tk.call({path(), "coords", arrow_, width - bw / 2, height / 2});
    // Keeps the entry clear of the border and the rounded corner: radius 12 and border 2 at scale
    // 1 give max(2 + 4, 6 + 2) = 8.
    const int inset = std::max(look.border_width + px(4), look.radius / 2 + look.border_width);
    tk.call({path(), "coords", entry_item_, inset, height / 2});
    // On a 140 by 28 face with that inset the entry gets 140 - 28 - 8 - 3 = 101 by 28 - 4 - 2 =
    // 22. The floor of 1 matters because Tk takes a window item size of 0 as "use the window's own
    // size".
    tk.call({path(), "itemconfigure", entry_item_, "-width",
             std::max(1, width - bw - inset - px(3)), "-height",
             std::max(1, height - 2 * look.border_width - px(2))});
}

}  // namespace varokan::ui
