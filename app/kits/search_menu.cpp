#include "app/kits/search_menu.h"

#include <algorithm>
#include <cstdlib>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/text_fold.h"
#include "ui/dropdown_menu.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/scrollbar.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int POPUP_MIN_WIDTH = 300;  // screen pixels
constexpr int POPUP_HEIGHT = 380;     // screen pixels, at any scaling
constexpr int POPUP_GAP = 2;          // between the face and the popup
constexpr int SCREEN_BOTTOM_MARGIN = 40;
constexpr int FOCUS_DELAY_MS = 30;
constexpr int FOCUS_CHECK_MS = 150;
constexpr int REPAINT_DELAY_MS = 20;
// What a canvas text item spans beyond the font's measure of its text.
constexpr int TEXT_SLACK = 2;
// Logical pixels kept free between the face's text and its right edge.
constexpr int RIGHT_ROOM = 3;

// The clear button tells the drop-down when it ends, so that a drop-down outliving it
// (its parent's children destroyed one by one) never touches it again.
class ClearButton : public ui::Button {
  public:
    ClearButton(ui::Widget* parent, const Record& options, ui::Callback command,
                std::shared_ptr<bool> gone)
        : ui::Button(parent, options, std::move(command)), gone_(std::move(gone)) {}
    ~ClearButton() override { *gone_ = true; }

  private:
    std::shared_ptr<bool> gone_;
};

using ui::to_int;

bool window_exists(const std::string& path) {
    try {
        return !path.empty() && ui::Tk::get().call({"winfo", "exists", path}) == "1";
    } catch (const ui::TclError&) {
        return false;
    }
}

Record face_options(const Look& look, int width, int height, const Record& further) {
    Record o{{"width", width},
             {"height", height},
             {"corner_radius", 10},
             {"anchor", "w"},
             {"fg_color", look._card()},
             {"hover_color", look._bg()},
             {"text_color", look._text()},
             {"border_width", 1},
             {"border_color", look._border()},
             {"font", 12}};
    if (further.is_object())
        for (auto it = further.begin(); it != further.end(); ++it) o[it.key()] = it.value();
    return o;
}

}  // namespace

SearchMenu::SearchMenu(ui::Widget* master, Look& look, const std::string& variable,
                       std::vector<std::string> values, Command command, int width, int height,
                       const Record& options)
    : ui::Button(master, face_options(look, width, height, options)),
      _sm_look(look),
      _sm_var(variable),
      _sm_values(std::move(values)),
      _sm_cmd(std::move(command)),
      _sm_default(_sm_values.empty() ? std::string() : _sm_values.front()),
      _sm_width(width) {
    set_command([this] { _sm_open(); });
    // A sibling of the face, placed by the painter only while the choice is not the default.
    _sm_clear = master->make<ClearButton>(
        Record{{"text", "✕"},
               {"width", 30},
               {"height", height},
               {"corner_radius", 10},
               {"fg_color", look._card()},
               {"hover_color", look._bg()},
               {"text_color", COLOR_RED},
               {"border_width", 1},
               {"border_color", look._border()},
               {"font", Record{{"size", 13}, {"weight", "bold"}}}},
        [alive = alive_, this] {
            if (*alive) _sm_reset();
        },
        clear_gone_);
    // A new press on the face starts afresh: the release of a press that closed the popup
    // (see the outside-press handler) is the only one that is skipped.
    bind(
        "<ButtonPress-1>",
        [this](const ui::Event&) {
            face_press_closed_ = false;
            return ui::Flow::Go;
        },
        true);
    trace_write(_sm_var, [this] { _sm_paint(); });
    _sm_paint();
    // The screen packs the face after construction; this paint places the clear button of
    // a face made with a value other than the default.
    after(REPAINT_DELAY_MS, [this] { _sm_paint(); });
}

SearchMenu::~SearchMenu() {
    *alive_ = false;
    if (!alive()) return;  // the interpreter has ended: nothing left to tidy
    if (_sm_state && _sm_state->open) close(_sm_state);
    if (_sm_clear && !*clear_gone_) {
        // The clear button belongs to the parent; it goes from the screen now and ends on
        // the next idle pass (the parent may be in the middle of ending this face).
        try {
            _sm_clear->pack_forget();
        } catch (const ui::TclError&) {
        }
        if (ui::Widget* master = parent())
            master->after_idle([clear = _sm_clear, gone = clear_gone_] {
                if (!*gone) clear->destroy();
            });
    }
}

// ---- options and value ----

void SearchMenu::configure(const Record& options, bool require_redraw) {
    Record rest = Record::object();
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (it.key() == "values") {
            _sm_values = ui::texts_of(it.value());
            if (!_sm_values.empty()) _sm_default = _sm_values.front();
        } else {
            rest[it.key()] = it.value();
        }
    }
    if (rest.empty()) return;
    ui::Button::configure(rest);
    if (require_redraw) redraw();
}

Record SearchMenu::cget(const std::string& attr) const {
    if (attr == "values") {
        Record list = Record::array();
        for (const auto& v : _sm_values) list.push_back(v);
        return list;
    }
    return ui::Button::cget(attr);
}

void SearchMenu::set(const std::string& v) { ui::var_set(_sm_var, v); }

std::string SearchMenu::get() const { return ui::var_get(_sm_var); }

void SearchMenu::_sm_reset() {
    if (get() == _sm_default) return;
    const std::string value = _sm_default;
    ui::var_set(_sm_var, value);
    if (_sm_cmd) {
        Command cmd = _sm_cmd;  // the command may end this widget
        cmd(value);
    }
}

std::string SearchMenu::fitted_text() const {
    // Wide letters can still overflow the face at its font: the text is shortened further
    // then, so that the face keeps its width whatever the value, but never below the six
    // characters a narrow face shows at least (such a face grows to show them).
    const std::string mark = "  ▾";
    std::string shown = cut_;
    try {
        const std::string f = font();
        const int room =
            px(_sm_width) - face_pad() - px(RIGHT_ROOM) - TEXT_SLACK -
            to_int(ui::Tk::get().call({"font", "measure", f, "-displayof", path(), mark}));
        const std::string fitted = ui::elide_text(shown, f, std::max(room, 0));
        if (char_count(fitted) >= std::min<size_t>(char_count(shown), 6)) shown = fitted;
    } catch (const ui::TclError&) {
    }
    return shown + mark;
}

void SearchMenu::redraw() {
    // A new scaling or appearance: the text is fitted again at the font's new size.
    if (painted_) opts_["text"] = fitted_text();
    ui::Button::redraw();
}

void SearchMenu::_sm_paint() {
    const std::string t = ui::var_get(_sm_var);
    const size_t n = static_cast<size_t>(std::max(6, _sm_width / 8 - 3));
    cut_ = char_count(t) <= n ? t : cut_chars(t, n - 1) + "…";
    painted_ = true;
    const bool differs = t != _sm_default;
    ui::Button::configure(Record{{"text", fitted_text()},
                                 {"border_color", differs ? COLOR_EMERALD : _sm_look._border()}});
    if (!_sm_clear || *clear_gone_) return;
    try {
        if (manager() != "pack") return;  // a gridded or placed face gets no clear button
        const bool placed = !_sm_clear->manager().empty();
        if (differs && !placed)
            _sm_clear->pack(
                Record{{"side", "left"}, {"padx", Record::array({2, 0})}, {"after", path()}});
        else if (!differs && placed)
            _sm_clear->pack_forget();
    } catch (const ui::TclError&) {
        // The face keeps its new text and border.
    }
}

int SearchMenu::face_pad() const {
    // The button's own inset of its content.
    return std::max(px(6), scaled("corner_radius") / 2 + scaled("border_width"));
}

void SearchMenu::request_size() {
    ui::Button::request_size();
    // The face keeps the width it was made with: the painter fits the text into it, using
    // the right inset as room, which the button would otherwise add in full and grow by.
    int text_w = 0;
    try {
        auto box = ui::split_list(ui::Tk::get().call({path(), "bbox", text_item()}));
        if (box.size() == 4) text_w = to_int(box[2]) - to_int(box[0]);
    } catch (const ui::TclError&) {
    }
    request(std::max(scaled("width"), text_w + face_pad() + px(RIGHT_ROOM)), req_height());
}

// ---- the popup ----

bool SearchMenu::over_face(int x_root, int y_root) const {
    const int x = root_x(), y = root_y();
    return x_root >= x && y_root >= y && x_root < x + width() && y_root < y + height();
}

void SearchMenu::place_popup(Popup& p) {
    ui::Tk& tk = ui::Tk::get();
    const int w = std::max(width(), POPUP_MIN_WIDTH);
    const int h = POPUP_HEIGHT;
    const int screen_w = to_int(tk.call({"winfo", "screenwidth", path()}), 1600);
    const int screen_h = to_int(tk.call({"winfo", "screenheight", path()}), 1000);
    int x = root_x();
    int y = root_y() + height() + POPUP_GAP;
    if (y + h > screen_h - SCREEN_BOTTOM_MARGIN) y = std::max(0, root_y() - h - POPUP_GAP);
    // A face near the right edge of the screen gets a popup that still fits on it.
    x = std::clamp(x, 0, std::max(0, screen_w - w));
    tk.call({"wm", "geometry", p.pop->path(),
             std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" +
                 std::to_string(y)});
}

void SearchMenu::_sm_open() {
    if (face_press_closed_) {  // the release of the press that has just closed the popup
        face_press_closed_ = false;
        return;
    }
    if (_sm_state && _sm_state->open) {
        const bool shown = window_exists(_sm_state->pop->path());
        close(_sm_state);
        if (shown) return;  // a second press on the face closes the popup
    }
    ui::Tk& tk = ui::Tk::get();
    const std::string card = _sm_look._card(), bg = _sm_look._bg(), border = _sm_look._border(),
                      fg = _sm_look._text();
    auto p = std::make_shared<Popup>();
    p->prev_focus = tk.call({"focus"});
    p->prev_grab = tk.call({"grab", "current"});
    p->prev_grab_global =
        !p->prev_grab.empty() && tk.call({"grab", "status", p->prev_grab}) == "global";

    p->pop = make<ui::TkWidget>(
        "toplevel", ui::Words{"-background", border, "-borderwidth", 0, "-highlightthickness", 0});
    const std::string pop = p->pop->path();
    tk.call({"wm", "overrideredirect", pop, 1});
    try {
        tk.call({"wm", "attributes", pop, "-topmost", 1});
    } catch (const ui::TclError&) {
        // A window system that refuses it: the popup opens without it.
    }
    _sm_pop = p->pop;
    _sm_state = p;
    place_popup(*p);

    // Plain Tk parts are in screen pixels; the themed entry and scroll bar in logical ones.
    p->box = p->pop->make<ui::TkWidget>(
        "frame", ui::Words{"-background", card, "-borderwidth", 0, "-highlightthickness", 0});
    tk.call({"pack", p->box->path(), "-fill", "both", "-expand", 1, "-padx", 1, "-pady", 1});
    p->q = p->box->make<ui::Entry>(Record{{"height", 32},
                                          {"corner_radius", 8},
                                          {"placeholder_text", "Axtar…"},
                                          {"fg_color", bg},
                                          {"border_color", border},
                                          {"text_color", fg},
                                          {"font", 12}});
    p->q->pack(Record{{"side", "top"}, {"fill", "x"}, {"padx", 6}, {"pady", 6}});
    p->sb = p->box->make<ui::Scrollbar>(Record{{"orientation", "vertical"}});
    p->sb->pack(Record{{"side", "right"}, {"fill", "y"}, {"pady", Record::array({0, 6})}});
    ui::FontSpec list_font;
    list_font.family = "Segoe UI";
    list_font.size = 11;
    p->lb = p->box->make<ui::TkWidget>(
        "listbox",
        ui::Words{"-activestyle", "none", "-bd", 0, "-highlightthickness", 0, "-font",
                  ui::tk_font(list_font, 1.0), "-bg", card, "-fg", fg, "-selectbackground",
                  COLOR_EMERALD, "-selectforeground", "white", "-exportselection", 0});
    tk.call({"pack", p->lb->path(), "-fill", "both", "-expand", 1, "-padx",
             std::vector<std::string>{"6", "0"}, "-pady", std::vector<std::string>{"0", "6"}});
    p->sb->attach(p->lb->path());

    // Handlers hold the opening they belong to; once it is closed they do nothing.
    using ui::Event;
    using ui::Flow;
    p->q->bind(
        "<KeyRelease>",
        [this, p](const Event& e) {
            if (!p->open) return Flow::Go;
            if (e.keysym != "Up" && e.keysym != "Down" && e.keysym != "Return" &&
                e.keysym != "Escape")
                fill(*p);
            return Flow::Go;
        },
        true);
    p->q->bind(
        "<Return>", [this, p](const Event&) { return pick(p); }, true);
    p->q->bind(
        "<Down>", [this, p](const Event&) { return move(*p, +1); }, true);
    p->q->bind(
        "<Up>", [this, p](const Event&) { return move(*p, -1); }, true);
    for (ui::Widget* w : std::vector<ui::Widget*>{p->q, p->lb, p->pop})
        w->bind(
            "<Escape>",
            [this, p](const Event&) {
                close(p);
                return Flow::Go;  // the popup's own and application-wide Escape bindings still run
            },
            true);
    // A click on a row takes it when the button is released over that row. Tk's press
    // selects the row nearest to the pointer, so a release below the last row, one off the
    // list, or one whose press began elsewhere, chooses nothing.
    p->lb->bind(
        "<ButtonPress-1>",
        [p](const Event&) {
            p->pressed_in_list = true;
            return Flow::Go;
        },
        true);
    p->lb->bind(
        "<ButtonRelease-1>",
        [this, p](const Event& e) {
            if (!p->open) return Flow::Go;
            const bool pressed_here = p->pressed_in_list;
            p->pressed_in_list = false;
            if (!pressed_here) return Flow::Break;
            ui::Tk& t = ui::Tk::get();
            const std::string& lb = p->lb->path();
            const int x = e.x_root - to_int(t.call({"winfo", "rootx", lb}));
            const int y = e.y_root - to_int(t.call({"winfo", "rooty", lb}));
            if (x < 0 || y < 0 || x >= to_int(t.call({"winfo", "width", lb})) ||
                y >= to_int(t.call({"winfo", "height", lb})))
                return Flow::Break;
            auto box = ui::split_list(t.call({lb, "bbox", t.call({lb, "nearest", y})}));
            if (box.size() != 4) return Flow::Break;
            const int top = to_int(box[1]), h = to_int(box[3]);
            if (y < top || y >= top + h) return Flow::Break;
            return pick(p);
        },
        true);
    p->lb->bind(
        "<Return>", [this, p](const Event&) { return pick(p); }, true);
    for (ui::Widget* w : std::vector<ui::Widget*>{p->pop, p->lb, p->q})
        w->bind(
            "<FocusOut>",
            [this, p](const Event&) {
                focus_out(p);
                return Flow::Go;
            },
            true);
    // While the popup holds the grab every press in the program reaches it: one outside
    // closes the popup and does nothing else.
    p->pop->bind(
        "<ButtonPress>",
        [this, p](const Event& e) {
            if (!p->open) return Flow::Go;
            ui::Tk& t = ui::Tk::get();
            const std::string& pp = p->pop->path();
            const int x = to_int(t.call({"winfo", "rootx", pp})),
                      y = to_int(t.call({"winfo", "rooty", pp}));
            const int w = to_int(t.call({"winfo", "width", pp})),
                      h = to_int(t.call({"winfo", "height", pp}));
            if (e.x_root >= x && e.y_root >= y && e.x_root < x + w && e.y_root < y + h)
                return Flow::Go;
            if (e.button == 4 || e.button == 5) return Flow::Break;  // a wheel turn outside
            face_press_closed_ = over_face(e.x_root, e.y_root);
            close(p);
            return Flow::Break;
        },
        true);

    fill(*p);
    p->pop->after(FOCUS_DELAY_MS, [p] {
        if (!p->open) return;
        try {
            p->pop->focus_force();
            p->q->focus();
        } catch (const ui::TclError&) {
        }
    });
    // The grab needs the window on screen.
    tk.layer_update_idletasks();
    take_grab(p, 20);
}

void SearchMenu::take_grab(const std::shared_ptr<Popup>& p, int attempts_left) {
    p->grab_timer.clear();
    if (!p->open) return;
    try {
        ui::Tk::get().call({"grab", "set", p->pop->path()});
    } catch (const ui::TclError&) {
        // Not viewable yet (an idle pass is held back): try again shortly.
        if (attempts_left > 0)
            p->grab_timer =
                p->pop->after(15, [this, p, attempts_left] { take_grab(p, attempts_left - 1); });
    }
}

void SearchMenu::_sm_close() {
    if (_sm_state) close(_sm_state);
}

void SearchMenu::fill(Popup& p) {
    ui::Tk& tk = ui::Tk::get();
    const std::string q = sfold(p.q->get());
    p.shown.clear();
    for (const auto& v : _sm_values)
        if (q.empty() || nmatch(q, v)) p.shown.push_back(v);
    const std::string& lb = p.lb->path();
    tk.call({lb, "delete", 0, "end"});
    if (!p.shown.empty()) {
        ui::Words insert{lb, "insert", "end"};
        for (const auto& v : p.shown) insert.emplace_back(v);
        tk.call(insert);
    }
    const std::string current = ui::var_get(_sm_var);
    auto it = std::find(p.shown.begin(), p.shown.end(), current);
    if (it != p.shown.end()) {
        const int row = static_cast<int>(it - p.shown.begin());
        tk.call({lb, "selection", "set", row});
        tk.call({lb, "see", row});
    } else if (!p.shown.empty()) {
        tk.call({lb, "selection", "set", 0});
    }
}

ui::Flow SearchMenu::pick(const std::shared_ptr<Popup>& popup) {
    const std::shared_ptr<Popup> p = popup;  // the handler holding `popup` may end below
    if (!p->open) return ui::Flow::Break;
    auto selected = ui::split_list(ui::Tk::get().call({p->lb->path(), "curselection"}));
    int row = selected.empty() ? (p->shown.empty() ? -1 : 0) : to_int(selected.front(), -1);
    if (row < 0 || row >= static_cast<int>(p->shown.size())) return ui::Flow::Break;
    const std::string v = p->shown[row];
    close(p);
    if (v != ui::var_get(_sm_var)) {
        ui::var_set(_sm_var, v);  // the trace repaints the face
        if (_sm_cmd) {
            Command cmd = _sm_cmd;  // the command may end this widget: nothing may follow
            cmd(v);
        }
    }
    return ui::Flow::Break;
}

ui::Flow SearchMenu::move(Popup& p, int d) {
    if (!p.open || p.shown.empty()) return ui::Flow::Break;
    ui::Tk& tk = ui::Tk::get();
    const std::string& lb = p.lb->path();
    auto selected = ui::split_list(tk.call({lb, "curselection"}));
    const int current = selected.empty() ? -1 : to_int(selected.front(), -1);
    const int last = static_cast<int>(p.shown.size()) - 1;
    const int row = std::max(0, std::min(last, current + d));
    tk.call({lb, "selection", "clear", 0, "end"});
    tk.call({lb, "selection", "set", row});
    tk.call({lb, "see", row});
    return ui::Flow::Break;
}

void SearchMenu::focus_out(const std::shared_ptr<Popup>& p) {
    if (!p->open) return;
    p->pop->after(FOCUS_CHECK_MS, [this, p] {
        if (!p->open || !window_exists(p->pop->path())) return;
        // No focus in the program (another program took the keyboard) counts as outside.
        if (ui::path_within(ui::Tk::get().call({"focus"}), p->pop->path())) return;
        close(p);
    });
}

void SearchMenu::close(std::shared_ptr<Popup> p) {
    if (!p->open) return;
    p->open = false;
    if (_sm_state == p) _sm_state.reset();
    if (_sm_pop == p->pop) _sm_pop = nullptr;
    ui::Tk& tk = ui::Tk::get();
    const std::string pop = p->pop->path();
    if (!p->grab_timer.empty()) p->pop->after_cancel(p->grab_timer);
    p->grab_timer.clear();
    try {
        if (tk.call({"grab", "current"}) == pop) tk.call({"grab", "release", pop});
        if (!p->prev_grab.empty() && !ui::path_within(p->prev_grab, pop) &&
            window_exists(p->prev_grab) && tk.call({"winfo", "viewable", p->prev_grab}) == "1") {
            if (p->prev_grab_global)
                tk.call({"grab", "set", "-global", p->prev_grab});
            else
                tk.call({"grab", "set", p->prev_grab});
        }
        const std::string focus_now = tk.call({"focus"});
        tk.call({"wm", "withdraw", pop});
        // The keyboard was in the popup: it goes back to where it was before the popup
        // opened (else to the face's window), so that it is not left on a window that is
        // gone. When it has already moved elsewhere it stays there.
        if (focus_now.empty() || ui::path_within(focus_now, pop)) {
            const std::string target =
                ui::focus_return_target(p->prev_focus, pop, tk.call({"winfo", "toplevel", path()}));
            if (focus_now.empty())
                tk.call({"focus", target});  // taken up when the program has the keyboard again
            else
                tk.call({"focus", "-force", target});
        }
    } catch (const ui::TclError&) {
        // A window already gone: nothing more to hand back.
    }
    // The popup is off the screen now and ends with its widgets on the next idle pass:
    // this may run inside one of their handlers, and the event that closed it still goes
    // on to the class and application-wide bindings of its window (Tk's own Escape
    // binding of a list needs the list to exist).
    ui::TkWidget* widget = p->pop;
    after_idle([widget] { widget->destroy(); });
}

}  // namespace varokan::app
