// A document the front office could not print. An X or Z report is read on screen, so
// that the shift's figures are seen without paper: a window with the failure's message
// above the report's text (read-only, yet selectable, scrolled within its box) and a key
// that closes it, always in view: on a low screen the text's box gives up the room. The
// window takes the keyboard, so that Escape closes it too. Any other document gets the
// window's one box.
#include <algorithm>
#include <string>

#include "restaurant/restaurant_look.h"
#include "restaurant/zidezizadev.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/textbox.h"
#include "ui/window.h"

namespace varokan::restaurant {

namespace {

constexpr int WIDTH = 560;
constexpr int WRAP = WIDTH - 2 * 26 - 8;  // the dialog's body keeps 26 at each side
constexpr int LINE_PX = 19;  // one line of the report's font
constexpr int MIN_LINES = 8;
constexpr int MAX_LINES = 24;
const char* const REPORT_FONT = "Noto Sans Mono";  // carries the manat sign, which DejaVu lacks

// Whether the document is an X or a Z report, by its print name.
bool is_report(const std::string& name) {
    return name.rfind("x_", 0) == 0 || name.rfind("z_", 0) == 0;
}

int line_count(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace

void ZidezizaDev::_show_print_failure(const std::string& text, const std::string& name,
                                      const std::string& message) {
    if (!is_report(name) || text.empty()) {
        MainWindow::_show_print_failure(text, name, message);
        return;
    }
    if (ui::Widget* old = app::ref_live(this, _rs_report_view.win)) old->destroy();
    const std::string title = name[0] == 'z' ? "Z hesabatı" : "X hesabatı";
    RsDialog d = _rs_dialog(title);
    d.body->make<ui::Label>(Record{{"text", title}, {"font", S(22)}, {"text_color", _text()},
                                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    d.body->make<ui::Label>(Record{{"text", message},
                                   {"font", F(12)},
                                   {"text_color", BRICK},
                                   {"wraplength", WRAP},
                                   {"justify", "left"},
                                   {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({6, 10})}});
    // The key row is packed before the text's box, from the bottom: when the window is
    // held to the screen's height, the box is what shrinks.
    auto* foot = d.body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    foot->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", Record::array({14, 0})}});
    ui::Toplevel* win = d.win;
    widgets()
        ._ghost_btn(foot, "Bağla", [win] { win->destroy(); }, "",
                    Record{{"width", 90}, {"height", 40}})
        ->pack(Record{{"side", "right"}});
    const int lines = std::clamp(line_count(text), MIN_LINES, MAX_LINES);
    auto* box = d.body->make<ui::Textbox>(Record{{"width", WIDTH - 52},
                                                 {"height", lines * LINE_PX + 16},
                                                 {"font", Record{{"family", REPORT_FONT},
                                                                 {"size", 11}}},
                                                 {"wrap", "none"},
                                                 {"state", "disabled"}});
    box->insert("1.0", text);
    box->pack(Record{{"fill", "both"}, {"expand", true}});
    _rs_report_view = {app::WidgetRef{win, win->path()}, box->text_path()};
    _rs_dialog_show(win, d.card, WIDTH);
    win->after(120, [win] {
        if (win->exists()) win->focus();
    });
}

}  // namespace varokan::restaurant
