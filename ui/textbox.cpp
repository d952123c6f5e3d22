/*
 * Builds a multi-line text field from two layers: a canvas that paints the rounded shape, and a Tk
 * text widget laid over it as a canvas window item. The constructor makes both and then calls the
 * base class's redraw, which runs request_size and then draw. request_size passes colours, font
 * and state to the inner widget, and draw paints the shape and fits the text inside it. Changes to
 * the text from code pass through writable, so they also work while the box is read-only.
 */
#include "ui/textbox.h"

#include <algorithm>

#include "ui/theme.h"

namespace varokan::ui {

namespace {
// Selection colours readable on the light and the dark field.
Record default_selection() { return Record::array({"#b6d4f5", "#2f4f73"}); }
}  // namespace

Textbox::Textbox(Widget* parent, const Record& options)
    : Themed(parent, "Textbox", options), shape_(path(), "shape") {
    // The options already hold the theme's values with the caller's laid over them. A key that is
    // missing or null gets its default here.
    if (!has("width")) opts_["width"] = 200;
    if (!has("height")) opts_["height"] = 200;
    if (!has("border_spacing")) opts_["border_spacing"] = 3;
    if (!has("wrap")) opts_["wrap"] = "char";
    if (!has("selection_color")) opts_["selection_color"] = default_selection();
    Tk& tk = Tk::get();
    text_ = path() + ".t";
    // One character by one line is the smallest request; the real size comes from the canvas item,
    // which draw sets.
    tk.call({"text", text_, "-relief", "flat", "-borderwidth", 0, "-highlightthickness", 0,
             "-width", 1, "-height", 1, "-undo", 1, "-cursor", "xterm"});
    text_item_ = tk.call({path(), "create", "window", 0, 0, "-anchor", "nw", "-window", text_});
    // Tk's text takes the focus on a press only while it is editable; a read-only box
    // takes it too, so that its selection can be copied with the keyboard.
    tk.call({"bind", text_, "<ButtonPress-1>", "+" + own([this] {
                                                   Tk::get().call({"focus", text_});
                                               })});
    // Comes last because redraw reaches style_text and draw, which need the text widget and its
    // canvas item to exist.
    redraw();
}

void Textbox::style_text() {
    const std::string fill = color("fg_color");
    const std::string fg = color("text_color");
    const std::string wrap = text("wrap");
    const int pad = px(2);
    // The inactive selection has the same colour as the active one, so marked text stays visible
    // when the focus moves elsewhere. A wrap value other than "word" or "none" becomes "char".
    Tk::get().call({text_,
                    "configure",
                    "-background",
                    fill,
                    "-foreground",
                    fg,
                    "-insertbackground",
                    fg,
                    "-selectbackground",
                    color("selection_color"),
                    "-selectforeground",
                    fg,
                    "-inactiveselectbackground",
                    color("selection_color"),
                    "-font",
                    font(),
                    "-padx",
                    pad,
                    "-pady",
                    pad,
                    "-wrap",
                    wrap == "word" || wrap == "none" ? wrap : "char",
                    "-state",
                    disabled() ? "disabled" : "normal"});
}

void Textbox::request_size() {
    // Each redraw passes through here, so a changed option or appearance mode reaches the inner
    // widget too.
    style_text();
    request(scaled("width"), scaled("height"));
}

void Textbox::draw(int width, int height) {
    RoundLook look;
    look.radius = scaled("corner_radius");
    look.border_width = scaled("border_width");
    look.fill = color("fg_color");
    look.border = color("border_color");
    look.behind = behind();
    // With a border of 0, spacing 3 and radius 6 after scaling, the arc needs 6 * 3 / 10 + 1 = 2,
    // so the spacing wins and the inset is 3; a box of 200 leaves 194 for the text. With radius 20
    // the arc needs 7 and wins.
    shape_.draw(0, 0, width, height, look);
    // Keep the text inside the straight part of the rounded corners (an arc reaches
    // about 0.3 of its radius into the box at 45°).
    const int inset =
        look.border_width + std::max(scaled("border_spacing"), look.radius * 3 / 10 + 1);
    Tk& tk = Tk::get();
    tk.call({path(), "coords", text_item_, inset, inset});
    // At least 1, because a canvas window item of size 0 falls back to the size its window
    // requests.
    tk.call({path(), "itemconfigure", text_item_, "-width", std::max(1, width - 2 * inset),
             "-height", std::max(1, height - 2 * inset)});
}

std::string Textbox::get(const std::string& first, const std::string& last) const {
    if (last.empty()) return Tk::get().call({text_, "get", first});
    return Tk::get().call({text_, "get", first, last});
}

void Textbox::writable(const Words& command) {
    Tk& tk = Tk::get();
    // Tk's text ignores insert and delete while disabled, for code as well as for the user. The
    // state is asked of the widget itself and put back on both ways out, so a failed command still
    // leaves a read-only box read-only.
    const bool locked = tk.call({text_, "cget", "-state"}) == "disabled";
    if (locked) tk.call({text_, "configure", "-state", "normal"});
    try {
        tk.call(command);
    } catch (...) {
        if (locked) tk.call({text_, "configure", "-state", "disabled"});
        throw;
    }
    if (locked) tk.call({text_, "configure", "-state", "disabled"});
}

void Textbox::insert(const std::string& index, const std::string& text) {
    writable({text_, "insert", index, text});
}

void Textbox::erase(const std::string& first, const std::string& last) {
    // An empty word is no valid text index, so it is left out rather than passed on.
    if (last.empty())
        writable({text_, "delete", first});
    else
        writable({text_, "delete", first, last});
}

void Textbox::see(const std::string& index) { Tk::get().call({text_, "see", index}); }

}  // namespace varokan::ui
