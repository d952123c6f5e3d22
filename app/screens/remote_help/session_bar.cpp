/*
 * Builds the red strip in its constructor and places it at the top of the screen, centred on the
 * width Tk works out for its contents. It keeps no session state: the button only calls the
 * function given as `end`, and a new name needs a new bar.
 */
#include "app/screens/remote_help/session_bar.h"

#include "app/look/colors.h"
#include "app/screens/pos/font_spec.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::app {

std::string SessionBar::label_text(const std::string& name) {
    return "🔴  Uzaqdan qoşulub: " + (name.empty() ? std::string("Varokan") : name);
}

SessionBar::SessionBar(ui::Widget* owner, const std::string& name, std::function<void()> end)
    : ui::Toplevel(owner, Record{{"fg_color", COLOR_RED}}), end_(std::move(end)) {
    // Takes the window out of the window manager's hands, so it has no title bar or close button
    // and must be placed by hand below.
    overrideredirect(true);
    attribute("-topmost", true);
    make<ui::Label>(Record{{"text", label_text(name)},
                           {"text_color", "#fff"},
                           {"fg_color", COLOR_RED},
                           {"font", font_spec(13, true)}})
        ->pack(Record{{"side", "left"}, {"padx", 12}, {"pady", 6}});
    make<ui::Button>(Record{{"text", "⏹  Sessiyanı bitir"},
                            {"height", 28},
                            {"width", 140},
                            {"corner_radius", 8},
                            {"fg_color", "#fff"},
                            {"hover_color", "#fee2e2"},
                            {"text_color", COLOR_RED},
                            {"font", font_spec(12, true)}},
                     [this] { end_(); })
        ->pack(Record{{"side", "right"}, {"padx", 8}, {"pady", 5}});
    ui::Tk& tk = ui::Tk::get();
    // Lets Tk finish the pending layout first; until then the requested width does not yet count
    // the label and the button.
    tk.call({"update", "idletasks"});
    const int w = std::stoi(tk.call({"winfo", "reqwidth", path()}));
    const int screen = std::stoi(tk.call({"winfo", "screenwidth", owner->path()}));
    // Only the position is given, so the size still follows the contents. A bar 420 wide on a 1920
    // screen gets "+750+0".
    geometry("+" + std::to_string((screen - w) / 2) + "+0");
}

}  // namespace varokan::app
