// The keys the main window answers wherever the focus is inside it: function keys for the
// sale screen, Insert for a new product, Escape to close the current screen and Ctrl+1 to
// Ctrl+9 for the first nine screens of the user's menu. The table is installed once. The
// keys of a screen are handed to the screen shown now, which answers the ones it owns;
// the window's own keys decide from the signed-in user and the current view.
#include "app/shell/global_keys.h"

#include "app/main_window.h"
#include "app/screens/quick_search/qs_hotkey.h"

namespace varokan::app {

namespace {

using ui::Event;
using ui::Flow;

// Where a key binding is made: on the main window (reaches every widget inside it, not
// other top-level windows; replaces an earlier binding) or for every widget of the
// program (added after what is bound already).
enum class Level { Window, All };

struct KeyRow {
    std::vector<std::string> sequences;
    Level level;
    std::function<Flow(MainWindow&, const Event&)> action;
};

// Hands the key to the screen shown now under `action`; the screen's answer, else
// `otherwise`.
Flow to_screen(MainWindow& a, ScreenAction action, const std::string& key, const Event& e,
               Flow otherwise) {
    return a._screen_key(action, key, e).value_or(otherwise);
}

// A key of the sale screen and others: the screen's answer, else the key goes on.
KeyRow goes_on(const std::string& sequence, Level level, ScreenAction action,
               const std::string& key) {
    return {{sequence}, level, [action, key](MainWindow& a, const Event& e) {
                return to_screen(a, action, key, e, Flow::Go);
            }};
}

// A key that ends wherever no screen takes it.
KeyRow ends(std::vector<std::string> sequences, ScreenAction action, const std::string& key) {
    return {std::move(sequences), Level::Window, [action, key](MainWindow& a, const Event& e) {
                return to_screen(a, action, key, e, Flow::Break);
            }};
}

std::vector<KeyRow> key_table(const std::string& mode) {
    std::vector<KeyRow> rows;
    if (mode == "market") {
        rows.push_back(ends({"<Control-u>", "<Control-U>"}, ScreenAction::Unit, "Control-u"));
        rows.back().level = Level::All;
    }
    rows.push_back(goes_on("<F2>", Level::Window, ScreenAction::Search, "F2"));
    // Cash in and the wish list of the sale screen, from every window of the program
    // (dialogs too) while the sale screen is shown; elsewhere the keys go on untouched.
    for (const char* letter : {"m", "M"})
        rows.push_back(goes_on(std::string("<Control-") + letter + ">", Level::All,
                               ScreenAction::CashIn, "Control-m"));
    for (const char* letter : {"q", "Q"})
        rows.push_back(goes_on(std::string("<Control-") + letter + ">", Level::All,
                               ScreenAction::Wish, "Control-q"));
    rows.push_back({{"<Key>"}, Level::All, [](MainWindow& a, const Event& e) {
                        if (const KeyAnswer answer = a._pos_global_key(e)) return *answer;
                        return to_screen(a, ScreenAction::Key, "Key", e, Flow::Go);
                    }});
    // Escape has a row of its own (Tk gives the more precise binding only), so the
    // edition's say comes first here too, after an open menu, which Escape only closes.
    // The screen shown sees Escape as it sees every other key (the sale screen clears its
    // search or goes home with it); when it does not end the key, the window's rule applies.
    rows.push_back({{"<Escape>"}, Level::All, [](MainWindow& a, const Event& e) {
                        if (a._escape_menu()) return Flow::Break;
                        if (const KeyAnswer answer = a._pos_global_key(e)) return *answer;
                        if (a._screen_key(ScreenAction::Key, "Escape", e) == Flow::Break)
                            return Flow::Break;
                        return a.global_keys()._esc_close_view(e);
                    }});
    rows.push_back({{"<Control-KeyPress>"}, Level::All, [](MainWindow& a, const Event& e) {
                        if (_qs_main_key(a, e) == Flow::Break) return Flow::Break;
                        return to_screen(a, ScreenAction::Control, "Control-KeyPress", e, Flow::Go);
                    }});
    for (int n = 1; n <= 9; ++n)
        rows.push_back({{"<Control-Key-" + std::to_string(n) + ">"},
                        Level::All,
                        [n](MainWindow& a, const Event&) { return a.global_keys()._nav_hotkey(n); }});
    rows.push_back({{"<F5>"}, Level::Window, [](MainWindow& a, const Event& e) {
                        if (a.current_view == "dashboard" && a.signed_in_user().is_object()) {
                            if (Screen* dashboard = a.current_screen()) dashboard->refresh();
                            return Flow::Go;
                        }
                        return to_screen(a, ScreenAction::Checkout, "F5", e, Flow::Go);
                    }});
    for (const char* key : {"F4", "F12", "KP_Add", "KP_Subtract"})
        rows.push_back(
            goes_on(std::string("<") + key + ">", Level::Window, ScreenAction::Pay, key));
    rows.push_back(goes_on("<F9>", Level::Window, ScreenAction::Return, "F9"));
    rows.push_back(ends({"<F10>"}, ScreenAction::Payout, "F10"));
    rows.push_back(ends({"<F11>"}, ScreenAction::Debt, "F11"));
    rows.push_back(goes_on("<F6>", Level::Window, ScreenAction::Discount, "F6"));
    rows.push_back(goes_on("<F7>", Level::Window, ScreenAction::Customer, "F7"));
    rows.push_back(goes_on("<F8>", Level::Window, ScreenAction::Hold, "F8"));
    rows.push_back(goes_on("<F3>", Level::Window, ScreenAction::Price, "F3"));
    rows.push_back(ends({"<F1>"}, ScreenAction::Products, "F1"));
    rows.push_back({{"<Insert>", "<KP_Insert>"}, Level::Window, [](MainWindow& a, const Event& e) {
                        return a.global_keys()._insert_key(&e);
                    }});
    return rows;
}

}  // namespace

void GlobalKeys::_bind_global_keys() {
    if (_keys_bound) return;
    _keys_bound = true;
    for (const auto& row : key_table(w_.mode())) {
        for (const auto& sequence : row.sequences) {
            auto run = [&w = w_, action = row.action](const Event& e) { return action(w, e); };
            if (row.level == Level::Window) {
                w_.bind(sequence, run);
            } else {
                const std::string script = ui::Tk::bind_script(w_.own_event(run));
                ui::Tk::get().call({"bind", "all", sequence, "+" + script});
            }
        }
    }
}

KeyAnswer MainWindow::_screen_key(ScreenAction action, const std::string& key,
                                  const ui::Event& event) {
    // Kept while it answers: the screen may open another view meanwhile.
    const std::shared_ptr<Screen> shown = screen_;
    if (!shown) return std::nullopt;
    return shown->on_key(ScreenKey{screen_action_name(action), key, event});
}

ui::Flow GlobalKeys::_insert_key(const ui::Event* event) {
    try {
        // A modal dialog holds the grab: the key belongs to it.
        if (!ui::grab_current().empty()) return Flow::Go;
    } catch (const std::exception&) {
    }
    static const ui::Event none;
    return w_._screen_key(ScreenAction::Insert, "Insert", event ? *event : none).value_or(Flow::Go);
}

bool GlobalKeys::_close_btn_ok() const {
    return w_.signed_in_user().is_object() && !w_._kiosk() && w_.mode() != "restoran" &&
           w_.current_view != "blank" && w_.current_view != "home";
}

bool MainWindow::_escape_menu() {
    PopupMenus& popups = kits().popups();
    if (!popups._popup_window()) return false;
    popups._popup_close(popups._popup);
    return true;
}

ui::Flow GlobalKeys::_esc_close_view(const ui::Event& event) {
    std::string cls;
    try {
        if (ui::Tk::get().call({"winfo", "toplevel", event.widget}) != w_.path()) return Flow::Go;
        if (!_close_btn_ok()) return Flow::Go;
        cls = ui::Tk::get().call({"winfo", "class", event.widget});
    } catch (const std::exception&) {
        return Flow::Go;
    }
    // On the sale screen and inside text fields Escape belongs to them.
    if (w_.current_view == "pos") return Flow::Go;
    for (const char* field : {"Entry", "Text", "Spinbox", "TEntry", "TSpinbox", "TCombobox"})
        if (cls == field) return Flow::Go;
    // A screen may answer Escape itself (a receipt open for editing is left instead).
    if (const KeyAnswer answer = w_._screen_key(ScreenAction::Escape, "Escape", event))
        return *answer;
    w_._navigate("blank");
    return Flow::Break;
}

ui::Flow GlobalKeys::_nav_hotkey(int n) {
    if (!w_.signed_in_user().is_object() || w_._kiosk()) return Flow::Go;
    const Texts allowed = w_._allowed_views();
    Texts numbered;
    for (const auto& view : nav_group_views(w_.edition().NAV_GROUPS))
        if (contains(allowed, view)) numbered.push_back(view);
    if (n >= 1 && n <= static_cast<int>(numbered.size()) && numbered[n - 1] != w_.current_view)
        w_._navigate(numbered[n - 1]);
    return Flow::Break;
}

}  // namespace varokan::app
