// The small drop-down menus of the window (the user menu, the top bar's groups).
//
// A menu closes from inside its own handlers (a row's command, its Escape binding), so
// closing takes it off the screen at once and ends its widgets on the next idle pass,
// never while one of its row commands is still running.
#include "app/kits/popup_menu.h"

#include <algorithm>
#include <cmath>

#include "app/look/look.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int ANCHOR_GAP = 4;      // screen px between the anchor and the menu
constexpr int RIGHT_MARGIN = 8;    // screen px kept free at the screen's right edge
constexpr int BOTTOM_MARGIN = 48;  // screen px kept free at the screen's bottom
constexpr int TOP_MARGIN = 8;      // screen px a menu opened upwards keeps below the top
constexpr int OUTSIDE_DELAY_MS = 1;
constexpr int REAP_RETRY_MS = 20;

using ui::to_int;

// A flat frame of the menu: a separator line or the bottom margin.
ui::Frame* strip(ui::Widget* card, int height, const std::string& color) {
    return card->make<ui::Frame>(
        Record{{"height", height}, {"fg_color", color}, {"corner_radius", 0}, {"border_width", 0}});
}

// Under the anchor, moved left to keep 8 px free at the screen's right edge (never left of
// the screen), or above the anchor when there is no room below. Positions are screen
// pixels; the window's size is logical, so its height is the requested one over the factor.
void place_menu(ui::Toplevel& win, ui::Widget& anchor, int width) {
    ui::Tk& tk = ui::Tk::get();
    try {
        tk.update_idletasks();  // the requested height is known from here on
        const int sw = to_int(tk.call({"winfo", "screenwidth", win.path()}), 1920);
        const int sh = to_int(tk.call({"winfo", "screenheight", win.path()}), 1080);
        double s = win.scaling_factor();
        if (!(s > 0)) s = 1.0;
        const int h = win.req_height();
        int x = anchor.root_x();
        int y = anchor.root_y() + anchor.height() + ANCHOR_GAP;
        x = std::max(0, std::min(x, sw - static_cast<int>(width * s) - RIGHT_MARGIN));
        if (y + h > sh - BOTTOM_MARGIN) y = std::max(TOP_MARGIN, anchor.root_y() - h - ANCHOR_GAP);
        const int logical_h =
            std::max(1, static_cast<int>(std::nearbyint(h / s)));  // halves to even
        win.geometry(std::to_string(width) + "x" + std::to_string(logical_h) + "+" +
                     std::to_string(x) + "+" + std::to_string(y));
    } catch (const std::exception&) {
        // Placed where the window system puts it.
    }
}

}  // namespace

PopupMenus::PopupMenus(ui::Widget& owner, Look& look, Icons icons)
    : owner_(owner), look_(look), icons_(std::move(icons)) {}

// Ends the widgets of closed menus, once no row command is running any more.
void PopupMenus::reap() {
    _popup_reap_due = false;
    if (_popup_running > 0) {
        _popup_reap_due = true;
        owner_.after(REAP_RETRY_MS, [this] { reap(); });
        return;
    }
    std::vector<WidgetRef> ended;
    ended.swap(_popup_ended);
    for (const auto& e : ended)
        if (ui::Widget* w = ref_object(&owner_, e)) w->destroy();
}

void PopupMenus::reap_later() {
    if (_popup_reap_due) return;
    _popup_reap_due = true;
    owner_.after_idle([this] { reap(); });
}

// The rows and lines of a menu, then its bottom margin. A row's command closes the menu
// first: it is gone when the row's own command starts (which may open a dialog, another
// menu or a screen, or clear the window).
void PopupMenus::add_rows(ui::Widget* card, const std::vector<std::optional<PopupItem>>& items,
                          int width, const WidgetRef& menu) {
    const std::string muted = look_._muted();
    const Record look{{"height", 36},
                      {"corner_radius", 8},
                      {"font", Record{{"size", 13}}},
                      {"fg_color", "transparent"},
                      {"hover_color", look_._bg()},
                      {"text_color", look_._text()},
                      {"width", width - 12},
                      {"anchor", "w"},
                      {"compound", "left"}};
    for (const auto& item : items) {
        if (!item) {
            strip(card, 1, look_._border())->pack(Record{{"fill", "x"}, {"padx", 8}, {"pady", 4}});
            continue;
        }
        Record row_look = look;
        ui::ThemedImage icon;
        if (!item->icon.empty() && icons_) icon = icons_(item->icon, muted, 18);
        row_look["text"] = icon ? "  " + item->text : item->text;
        if (icon) row_look["image"] = icon.option_for(*card);
        if (!item->enabled) {
            row_look["state"] = "disabled";
            row_look["text_color_disabled"] = muted;
        }
        auto* row = card->make<ui::Button>(row_look, [this, menu, fn = item->command] {
            _popup_close(menu);
            struct Running {
                int& n;
                explicit Running(int& count) : n(count) { ++n; }
                ~Running() { --n; }
            } running(_popup_running);
            if (fn) fn();
        });
        row->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 1}});
    }
    try {
        strip(card, 6, "transparent")->pack();
    } catch (const std::exception&) {
        // The menu works without its bottom margin.
    }
}

ui::Toplevel* PopupMenus::_popup_window() const {
    return static_cast<ui::Toplevel*>(ref_live(&owner_, _popup));
}

// `menu` is a copy: callers pass `_popup` itself, which is cleared below.
void PopupMenus::_popup_close(WidgetRef menu) {
    ui::Widget* win = ref_object(&owner_, menu);
    if (same_ref(_popup, menu)) _popup = WidgetRef{};
    if (!win || std::find_if(_popup_ended.begin(), _popup_ended.end(), [&](const WidgetRef& e) {
                    return same_ref(e, menu);
                }) != _popup_ended.end())
        return;
    ui::Tk& tk = ui::Tk::get();
    try {
        // The keyboard was in the menu: it goes back to where it was before the menu
        // opened (else to the main window), not to a window that is gone.
        const std::string focus_now = tk.call({"focus"});
        tk.call({"wm", "withdraw", menu.path});
        if (ui::path_within(focus_now, menu.path)) {
            tk.call({"focus", "-force",
                     ui::focus_return_target(text_of(win->attrs().value("prev_focus", Record(""))),
                                             menu.path, owner_.path())});
        }
    } catch (const ui::TclError&) {
        // A window already gone: nothing to hand back.
    }
    _popup_ended.push_back(menu);
    reap_later();
}

ui::Toplevel* PopupMenus::_popup_menu(ui::Widget* anchor,
                                      const std::vector<std::optional<PopupItem>>& items,
                                      int width) {
    if (_popup.page) _popup_close(_popup);
    const std::string prev_focus = ui::Tk::get().call({"focus"});
    auto* win = owner_.make<ui::Toplevel>(Record{{"fg_color", look_._border()}});
    win->withdraw();  // shown once it has its place, never first at the corner of the screen
    win->overrideredirect(true);
    try {
        win->attribute("-topmost", true);
    } catch (const ui::TclError&) {
        // A window system that refuses it: the menu opens without it.
    }
    win->attrs()["prev_focus"] = prev_focus;
    const WidgetRef menu{win, win->path()};
    _popup = menu;
    if (!_popup_click_bound) {
        const std::string script = outside_cmd_.make([this](const ui::Event& e) {
            _popup_outside(e);
            return ui::Flow::Go;
        });
        ui::Tk::get().call({"bind", "all", "<ButtonPress-1>", "+" + script});
        _popup_click_bound = true;
    }
    auto* card = win->make<ui::Frame>(
        Record{{"fg_color", look_._card()}, {"corner_radius", 0}, {"border_width", 0}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 1}, {"pady", 1}});
    add_rows(card, items, width, menu);
    place_menu(*win, *anchor, width);
    win->deiconify();
    win->lift();
    try {
        win->focus_force();
    } catch (const ui::TclError&) {
        // The menu still closes on a press outside.
    }
    win->bind("<Escape>", [this, menu](const ui::Event&) {
        _popup_close(menu);
        return ui::Flow::Go;
    });
    return win;
}

void PopupMenus::_popup_outside(const ui::Event& e) {
    const WidgetRef pop = _popup;
    if (!pop.page) return;
    try {
        if (!_popup_window()) {  // ended some other way
            _popup = WidgetRef{};
            // A window Tk destroyed by itself leaves its object: it ends with the others.
            if (ref_object(&owner_, pop)) {
                _popup_ended.push_back(pop);
                reap_later();
            }
            return;
        }
        if (ui::path_within(e.widget, pop.path)) return;  // on the menu or inside it
    } catch (const std::exception&) {
        // Could not tell: the press counts as outside.
    }
    // Late enough for the press to be handled whole before the menu goes; a menu opened
    // meanwhile is not this one and stays.
    owner_.after(OUTSIDE_DELAY_MS, [this, pop] {
        if (same_ref(_popup, pop)) _popup_close(pop);
    });
}

}  // namespace varokan::app
