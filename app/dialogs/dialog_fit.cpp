// Size and place of the window's dialogs, and the choice dialog of big buttons.
//
// Sizes are logical pixels, which a window multiplies by its scaling factor; offsets on
// the screen are screen pixels. A dialog is centred by its size on the screen, so it
// stands in the middle at every display scaling.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Room a fitted dialog keeps beyond its card: the card's 14 above and below and a little
// for the window's own edge.
constexpr int FIT_ALLOWANCE = 34;

// The scaling factor of a dialog window: its own, else the factor of the window it
// belongs to. Throws when neither can be had.
double dialog_factor(const ui::Window* win) {
    if (win->scaling_factor() > 0) return win->scaling_factor();
    if (win->scaling() > 0) return win->scaling();
    throw std::runtime_error("no scaling factor");
}

// What Tk reports of `w` (screen pixels); throws when Tk cannot tell, as for a window
// that is gone.
int winfo(const ui::Widget* w, const char* what) {
    return std::stoi(ui::Tk::get().call({"winfo", what, w->outer()}));
}

// Fills the choice dialog `win`: heading, one row per option, "İmtina"; then fits it.
void build_choice(Look& look, DialogKit::ChoiceDialog& dlg, ui::Toplevel* win,
                  const std::string& heading, const std::vector<DialogKit::ChoiceOption>& options,
                  int width, const std::function<void(const Record&)>& pick) {
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    dlg.card = card;
    card->make<ui::Label>(Record{{"text", heading},
                                 {"font", Record{{"size", 17}, {"weight", "bold"}}},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 10})}});

    for (const DialogKit::ChoiceOption& option : options) {
        auto* row = card->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
        row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 5}});
        // Each button holds its own option's value, fixed now.
        ui::Callback command;
        if (option.allowed) command = [pick, v = option.val] { pick(v); };
        auto* button = row->make<ui::Button>(
            Record{{"text", option.ttl},
                   {"anchor", "w"},
                   {"height", 42},
                   {"corner_radius", 10},
                   {"font", Record{{"size", 14}, {"weight", "bold"}}},
                   {"fg_color", option.allowed ? option.color : look._border()},
                   {"hover_color", option.hover},
                   {"state", option.allowed ? "normal" : "disabled"},
                   {"text_color_disabled", look._muted()}},
            std::move(command));
        button->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", Record::array({10, 4})}});
        dlg.options.push_back(button);
        row->make<ui::Label>(Record{{"text", option.desc},
                                    {"font", 11},
                                    {"text_color", look._muted()},
                                    {"wraplength", width - 80},
                                    {"justify", "left"},
                                    {"anchor", "w"}})
            // 12 in on the left only: a line as long as the wrap length still fits the row.
            ->pack(Record{{"anchor", "w"},
                          {"padx", Record::array({12, 0})},
                          {"pady", Record::array({0, 10})}});
    }
    dlg.cancel = card->make<ui::Button>(Record{{"text", "İmtina"},
                                               {"height", 38},
                                               {"corner_radius", 12},
                                               {"fg_color", look._bg()},
                                               {"hover_color", look._border()},
                                               {"text_color", look._text()}},
                                        [win] { win->destroy(); });
    dlg.cancel->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({8, 18})}});

    DialogKit::_fit_dialog(win, card, width);
}

}  // namespace

void DialogKit::_center_dialog(ui::Window* win, int width, int height) {
    try {
        ui::Tk::get().update_idletasks();
        const double s = dialog_factor(win);
        const int screen_w = winfo(win, "screenwidth");
        const int screen_h = winfo(win, "screenheight");
        const int w = std::min(width, static_cast<int>(screen_w / s) - 40);
        const int h = std::min(height, static_cast<int>(screen_h / s) - 90);
        // The offsets are screen pixels: half of what the window leaves free of the screen.
        const auto free_half = [s](int screen, int logical) {
            return static_cast<int>(std::floor((screen - std::lround(logical * s)) / 2.0));
        };
        const int x = std::max(0, free_half(screen_w, w));
        const int y = std::max(0, free_half(screen_h, h) - static_cast<int>(std::lround(20 * s)));
        win->geometry(std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
                      std::to_string(y));
    } catch (...) {
        // The window keeps the size and place Tk gave it.
    }
}

void DialogKit::_fit_dialog(ui::Window* win, ui::Widget* card, int width) {
    try {
        ui::Tk::get().update_idletasks();
        const double s = dialog_factor(win);
        const int h = static_cast<int>(winfo(card, "reqheight") / s) + FIT_ALLOWANCE;
        _center_dialog(win, width, h);
    } catch (...) {
        // The window keeps its size and place.
    }
}

void DialogKit::_center_on_window(ui::Window* win) {
    try {
        ui::Tk::get().update_idletasks();
        const int w = winfo(win, "reqwidth"), h = winfo(win, "reqheight");
        const int screen_w = winfo(win, "screenwidth"), screen_h = winfo(win, "screenheight");
        // Screen pixels throughout: the main window's rectangle, or the whole screen while
        // the main window is not on it.
        int left = 0, top = 0, across = screen_w, down = screen_h;
        if (ui::Tk::get().call({"winfo", "viewable", owner_.path()}) == "1") {
            left = winfo(&owner_, "rootx");
            top = winfo(&owner_, "rooty");
            across = winfo(&owner_, "width");
            down = winfo(&owner_, "height");
        }
        const auto inside = [](int at, int size, int screen) {
            return std::max(0, std::min(at, screen - size));
        };
        const int x = inside(left + (across - w) / 2, w, screen_w);
        const int y = inside(top + (down - h) / 2, h, screen_h);
        win->geometry("+" + std::to_string(x) + "+" + std::to_string(y));
    } catch (...) {
        // The window stays where Tk put it.
    }
}

std::optional<Record> DialogKit::_choice_dialog(const std::string& title,
                                                const std::string& heading,
                                                const std::vector<ChoiceOption>& options,
                                                int width) {
    auto* win = owner_.make<ui::Toplevel>(Record{{"fg_color", look_._bg()}});
    win->title(title);
    win->transient(owner_);
    win->after(100, [win] { win->grab_set(); });
    // Only a pick sets it; "set" tells a picked null, 0, "" or false from a cancel.
    struct Result {
        Record v;
        bool set = false;
    };
    Result result;

    const ChoiceDialog outer = _choice_dlg;  // a dialog opened from another one's caller
    _choice_dlg = ChoiceDialog{};
    _choice_dlg.win = win;
    try {
        build_choice(look_, _choice_dlg, win, heading, options, width,
                     [win, &result](const Record& v) {
                         result.v = v;
                         result.set = true;
                         win->destroy();
                     });
    } catch (...) {
        // A half-built dialog must not stay on the screen and take the grab.
        _choice_dlg = outer;
        win->destroy();
        throw;
    }
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    win->wait_window();
    _choice_dlg = outer;
    if (!result.set) return std::nullopt;
    return result.v;
}

}  // namespace varokan::app
