#include "ui/entry.h"

#include <array>

#include "ui/theme.h"

namespace varokan::ui {

namespace {
// Every word of `head`, then every word of `tail`.
Words with_words(Words head, const std::vector<std::string>& tail) {
    for (const auto& w : tail) head.emplace_back(w);
    return head;
}
}  // namespace

Entry::Entry(Widget* parent, const Record& options)
    : Themed(parent, "Entry", options, "", Making::AtFirstRequest), shape_(path(), "shape", true) {
    if (!has("width")) opts_["width"] = 140;
    if (!has("height")) opts_["height"] = 28;
    request(scaled("width"), scaled("height"));  // makes the canvas, in its size
    Tk& tk = Tk::get();
    if (has("textvariable")) {
        var_name_ = text("textvariable");
    } else {
        own_var_ = std::make_unique<Variable>();
        var_name_ = own_var_->name();
    }
    entry_ = path() + ".e";
    // Both parts are made in their final look; the first redraw then finds nothing to change.
    entry_style_ = entry_style();
    tk.call(with_words({"entry", entry_, "-relief", "flat", "-borderwidth", 0,
                        "-highlightthickness", 0, "-textvariable", var_name_},
                       entry_style_));
    placeholder_label_ = path() + ".p";
    label_style_ = label_style();
    tk.call(with_words({"label", placeholder_label_, "-borderwidth", 0, "-padx", 0, "-pady", 0},
                       label_style_));
    // Focus changes of the field show and hide the placeholder; a press on the
    // placeholder goes to the field under it.
    watch_part(entry_);
    watch_part(placeholder_label_);
    trace_write(var_name_, [this] { update_placeholder(var_get(var_name_)); });
    redraw();
}

std::vector<std::string> Entry::entry_style() const {
    const std::string fill = color("fg_color");
    const std::string fg = color("text_color");
    const std::string off = has("text_color_disabled") ? color("text_color_disabled") : fg;
    return {"-background",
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
            "-show",
            text("show"),
            "-justify",
            has("justify") ? text("justify") : "left",
            "-state",
            has("state") ? text("state") : "normal"};
}

std::vector<std::string> Entry::label_style() const {
    return {"-background",
            color("fg_color"),
            "-foreground",
            color("placeholder_text_color"),
            "-font",
            font(),
            "-text",
            text("placeholder_text")};
}

void Entry::style_entry() {
    // Only a look that changed goes to Tk.
    if (auto look = entry_style(); look != entry_style_) {
        Tk::get().call(with_words({entry_, "configure"}, look));
        entry_style_ = std::move(look);
    }
    if (auto look = label_style(); look != label_style_) {
        Tk::get().call(with_words({placeholder_label_, "configure"}, look));
        label_style_ = std::move(look);
    }
}

void Entry::request_size() {
    style_entry();
    request(scaled("width"), scaled("height"));
}

void Entry::draw(int width, int height) {
    RoundLook look;
    look.radius = scaled("corner_radius");
    look.border_width = scaled("border_width");
    look.fill = color("fg_color");
    look.border = color("border_color");
    look.behind = behind();
    shape_.draw(0, 0, width, height, look);
    const int inset = std::max(look.border_width + px(4), look.radius / 2 + look.border_width);
    place_field(inset, height / 2, std::max(1, width - 2 * inset),
                std::max(1, height - 2 * look.border_width - px(2)));
    update_placeholder();
}

void Entry::place_field(int x, int y, int w, int h) {
    Tk& tk = Tk::get();
    const std::array<int, 4> box{x, y, w, h};
    if (entry_item_.empty()) {
        // The field's window item is made in its place and size at once.
        entry_item_ = tk.call({path(), "create", "window", x, y, "-anchor", "w", "-window",
                               entry_, "-width", w, "-height", h});
    } else {
        if (x != field_box_[0] || y != field_box_[1]) tk.call({path(), "coords", entry_item_, x, y});
        if (w != field_box_[2] || h != field_box_[3])
            tk.call({path(), "itemconfigure", entry_item_, "-width", w, "-height", h});
    }
    field_box_ = box;
}

bool Entry::take_option(const std::string& key, const Record& value) {
    if (key != "textvariable") return false;
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (name.empty() || name == var_name_) return true;
    var_name_ = name;
    own_var_.reset();
    Tk::get().call({entry_, "configure", "-textvariable", var_name_});
    trace_write(var_name_, [this] { update_placeholder(var_get(var_name_)); });
    update_placeholder();
    return true;
}

void Entry::part_focus(bool in) {
    focused_ = in;
    update_placeholder();
}

void Entry::update_placeholder(const std::optional<std::string>& value) {
    // The field shows its variable's value: reading the variable asks nothing of Tk.
    const bool show =
        !focused_ && !placeholder().empty() && (value ? *value : var_get(var_name_)).empty();
    const std::string justify = has("justify") ? text("justify") : "left";
    if (show == placeholder_shown_ && (!show || justify == placeholder_justify_)) return;
    placeholder_shown_ = show;
    Tk& tk = Tk::get();
    if (!show) {
        tk.call({"place", "forget", placeholder_label_});
        return;
    }
    placeholder_justify_ = justify;
    const double relx = justify == "center" ? 0.5 : justify == "right" ? 1.0 : 0.0;
    const std::string anchor = justify == "center" ? "center" : justify == "right" ? "e" : "w";
    // Made after the field, the label lies above it without being raised.
    tk.call({"place", placeholder_label_, "-in", entry_, "-relx", relx, "-rely", 0.5, "-anchor",
             anchor});
}

void Entry::remove_placeholder() {
    placeholder_shown_ = false;
    Tk::get().call({"place", "forget", placeholder_label_});
}

std::string Entry::get() const { return Tk::get().call({entry_, "get"}); }

void Entry::insert(const std::string& index, const std::string& text) {
    remove_placeholder();
    const std::string state = Tk::get().call({entry_, "cget", "-state"});
    if (state == "disabled") Tk::get().call({entry_, "configure", "-state", "normal"});
    Tk::get().call({entry_, "insert", index, text});
    if (state == "disabled") Tk::get().call({entry_, "configure", "-state", "disabled"});
}

void Entry::erase(const std::string& first, const std::string& last) {
    Tk::get().call({entry_, "delete", first, last});
}

void Entry::select_all() {
    Tk::get().call({entry_, "selection", "range", 0, "end"});
    Tk::get().call({entry_, "icursor", "end"});
}

void Entry::icursor(const std::string& index) { Tk::get().call({entry_, "icursor", index}); }

}  // namespace varokan::ui
