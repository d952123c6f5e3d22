/*
 * Builds a text field from three parts on one canvas: a drawn rounded shape, a placeholder text
 * item and a real Tk entry held in a window item. The Tk variable holds the value; its write trace
 * and the focus events both lead through update_placeholder to show_placeholder, which switches
 * the parts. Drawing sets field_room_ first, and the placing methods work from it. What Tk was
 * last given stays in members, so that a redraw sends only differences.
 */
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
    placeholder_style_ = placeholder_style();
    // Focus changes of the field show and hide the placeholder.
    watch_part(entry_);
    // The callback looks up var_name_ when it runs, so it reads the variable in use at that
    // moment.
    trace_write(var_name_, [this] { update_placeholder(var_get(var_name_)); });
    redraw();
}

// style_entry compares this list as a whole, so one changed colour resends all of it. The fill is
// repeated for the disabled and readonly states so that the field keeps the colour of the shape
// around it.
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

std::vector<std::string> Entry::placeholder_style() const {
    return {"-fill", color("placeholder_text_color"), "-font", font(), "-text",
            text("placeholder_text")};
}

void Entry::style_entry() {
    // Only a look that changed goes to Tk.
    if (auto look = entry_style(); look != entry_style_) {
        Tk::get().call(with_words({entry_, "configure"}, look));
        entry_style_ = std::move(look);
    }
    if (auto look = placeholder_style(); look != placeholder_style_) {
        // With no item yet, storing the look is enough: place_placeholder creates the item from
        // placeholder_style_.
        if (!placeholder_item_.empty())
            Tk::get().call(with_words({path(), "itemconfigure", placeholder_item_}, look));
        placeholder_style_ = std::move(look);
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
    // The rectangular field has to clear both the border and the curved corners, so the larger
    // margin wins. With a border of 2, a radius of 6 and px(4) giving 4, the margins are 6 and 5;
    // inset is 6, and a width of 140 leaves 128.
    const int inset = std::max(look.border_width + px(4), look.radius / 2 + look.border_width);
    // Sizes stay at 1 or more because a canvas window item given zero takes the size its window
    // requests.
    field_room_ = {inset, height / 2, std::max(1, width - 2 * inset),
                   std::max(1, height - 2 * look.border_width - px(2))};
    // Needs the new field_room_, as a change here may place the items at once. On the first
    // drawing it only settles placeholder_shown_, so that place_field creates the window item at
    // the right width.
    update_placeholder();
    place_field();
    if (placeholder_shown_) place_placeholder();
}

void Entry::place_field() {
    Tk& tk = Tk::get();
    std::array<int, 4> box = field_room_;
    if (placeholder_shown_) box[2] = 1;  // empty: only the placeholder beneath shows
    if (entry_item_.empty()) {
        // The field's window item is made in its place and size at once.
        entry_item_ = tk.call({path(), "create", "window", box[0], box[1], "-anchor", "w",
                               "-window", entry_, "-width", box[2], "-height", box[3]});
    } else {
        // Position and size take different canvas commands; switching the placeholder changes only
        // box[2], so only the size is sent.
        if (box[0] != field_box_[0] || box[1] != field_box_[1])
            tk.call({path(), "coords", entry_item_, box[0], box[1]});
        if (box[2] != field_box_[2] || box[3] != field_box_[3])
            tk.call({path(), "itemconfigure", entry_item_, "-width", box[2], "-height", box[3]});
    }
    field_box_ = box;
}

void Entry::place_placeholder() {
    Tk& tk = Tk::get();
    const std::string justify = has("justify") ? text("justify") : "left";
    const auto [x, y, w, h] = field_room_;
    // With x 6 and w 128 the text goes to 6, 70 or 134 for left, center and right, and the anchor
    // below matches that side.
    const std::array<int, 2> at{justify == "center" ? x + w / 2 : justify == "right" ? x + w : x,
                                y};
    const std::string anchor = justify == "center" ? "center" : justify == "right" ? "e" : "w";
    if (placeholder_item_.empty()) {
        // Made with its look, place and anchor at once, beneath the field.
        placeholder_item_ = tk.call(with_words(
            {path(), "create", "text", at[0], at[1], "-anchor", anchor}, placeholder_style_));
    } else {
        if (at != placeholder_at_) tk.call({path(), "coords", placeholder_item_, at[0], at[1]});
        if (anchor != placeholder_anchor_)
            tk.call({path(), "itemconfigure", placeholder_item_, "-anchor", anchor});
    }

    placeholder_at_ = at;
    placeholder_anchor_ = anchor;
}

// Returns true for textvariable even when nothing changes: an empty or non-string value, or the
// name already in use, keeps the present variable.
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

// A passed value counts even when it is an empty string, so clearing the variable from elsewhere
// brings the placeholder back if the field has no focus. Only a call without a value reads the
// variable.
void Entry::update_placeholder(const std::optional<std::string>& value) {
    // The field shows its variable's value: reading the variable asks nothing of Tk.
    show_placeholder(!focused_ && !placeholder().empty() &&
                     (value ? *value : var_get(var_name_)).empty());
}

void Entry::remove_placeholder() { show_placeholder(false); }

void Entry::show_placeholder(bool show) {
    if (show == placeholder_shown_) return;
    // Set before place_field, which reads it to choose between one pixel and the full width.
    placeholder_shown_ = show;
    if (entry_item_.empty()) return;  // not drawn yet: the first drawing places both
    place_field();
    // The item is made only while the placeholder shows, and made showing; one made
    // before has the state of the last change and takes the new one.
    const bool made_before = !placeholder_item_.empty();
    // Placing again at each showing catches up with a resize or justify change made while the item
    // was hidden, since draw skips it then.
    if (show) place_placeholder();
    if (made_before)
        Tk::get().call(
            {path(), "itemconfigure", placeholder_item_, "-state", show ? "normal" : "hidden"});
}

std::string Entry::get() const { return Tk::get().call({entry_, "get"}); }

void Entry::insert(const std::string& index, const std::string& text) {
    remove_placeholder();
    // A disabled Tk entry ignores inserts, so the state is lifted for this one call and put back
    // afterwards.
    const std::string state = Tk::get().call({entry_, "cget", "-state"});
    if (state == "disabled") Tk::get().call({entry_, "configure", "-state", "normal"});
    Tk::get().call({entry_, "insert", index, text});
    if (state == "disabled") Tk::get().call({entry_, "configure", "-state", "disabled"});
}

void Entry::erase(const std::string& first, const std::string& last) {
    // The character at `last` stays: erase("1", "3") turns "abcd" into "ad".
    Tk::get().call({entry_, "delete", first, last});
}

void Entry::select_all() {
    Tk::get().call({entry_, "selection", "range", 0, "end"});
    Tk::get().call({entry_, "icursor", "end"});
}

void Entry::icursor(const std::string& index) { Tk::get().call({entry_, "icursor", index}); }

}  // namespace varokan::ui
