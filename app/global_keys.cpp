// The keys the main window answers wherever the focus is inside it: function keys for the
// sale screen, Insert for a new product, Escape to close the current screen and Ctrl+1 to
// Ctrl+9 for the first nine screens of the user's menu. The table is installed once; each
// handler decides at the key press, from the signed-in user and the current view, whether
// the key applies.
#include "app/main_window.h"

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

// The key's answer after the operation it ran: the operation's own answer when it gave
// one, else the key ends.
Flow answered(MainWindow::KeyAnswer answer) { return answer.value_or(Flow::Break); }

// Runs a sale-screen action when the sale screen is live and answers with it; off the sale
// screen the key ends.
Flow on_live_pos(MainWindow& a, MainWindow::KeyAnswer (MainWindow::*action)()) {
    return a._pos_alive() ? answered((a.*action)()) : Flow::Break;
}

Flow shortcut(MainWindow& a, const char* action) {
    a._shortcut(action);
    return Flow::Go;
}

std::vector<KeyRow> key_table(const std::string& mode) {
    std::vector<KeyRow> rows;
    if (mode == "market")
        rows.push_back(
            {{"<Control-u>", "<Control-U>"}, Level::All, [](MainWindow& a, const Event&) {
                 return on_live_pos(a, &MainWindow::_mk_unit_last);
             }});
    rows.push_back({{"<F2>"}, Level::Window, [](MainWindow& a, const Event&) {
                        return shortcut(a, "search");
                    }});
    rows.push_back({{"<Key>"}, Level::All, [](MainWindow& a, const Event& e) {
                        return a._pos_global_key(e);
                    }});
    rows.push_back({{"<Escape>"}, Level::All, [](MainWindow& a, const Event& e) {
                        return a._esc_close_view(e);
                    }});
    rows.push_back({{"<Control-KeyPress>"}, Level::All, [](MainWindow& a, const Event& e) {
                        return a._qs_hotkey(e);
                    }});
    for (int n = 1; n <= 9; ++n)
        rows.push_back({{"<Control-Key-" + std::to_string(n) + ">"},
                        Level::All,
                        [n](MainWindow& a, const Event&) { return a._nav_hotkey(n); }});
    rows.push_back({{"<F5>"}, Level::Window, [](MainWindow& a, const Event&) {
                        if (a.current_view == "dashboard" && a.current_user.is_object()) {
                            if (Screen* dashboard = a.current_screen()) dashboard->refresh();
                            return Flow::Go;
                        }
                        return shortcut(a, "checkout");
                    }});
    for (const char* key : {"F4", "F12", "KP_Add", "KP_Subtract"})
        rows.push_back({{std::string("<") + key + ">"},
                        Level::Window,
                        [key](MainWindow& a, const Event&) { return a._pay_key_hit(key); }});
    rows.push_back({{"<F9>"}, Level::Window, [](MainWindow& a, const Event&) {
                        return shortcut(a, "return");
                    }});
    rows.push_back({{"<F10>"}, Level::Window, [](MainWindow& a, const Event&) {
                        return on_live_pos(a, &MainWindow::_pos_payout);
                    }});
    rows.push_back({{"<F11>"}, Level::Window, [](MainWindow& a, const Event&) {
                        if (a._pos_alive() && a._pos_credit())
                            return answered(a._pos_debt_payment());
                        return Flow::Break;
                    }});
    rows.push_back({{"<F6>"}, Level::Window, [](MainWindow& a, const Event&) {
                        return shortcut(a, "discount");
                    }});
    rows.push_back({{"<F7>"}, Level::Window, [](MainWindow& a, const Event&) {
                        return shortcut(a, "customer");
                    }});
    rows.push_back(
        {{"<F8>"}, Level::Window, [](MainWindow& a, const Event&) { return shortcut(a, "hold"); }});
    rows.push_back({{"<F3>"}, Level::Window, [](MainWindow& a, const Event&) {
                        return shortcut(a, "price");
                    }});
    rows.push_back({{"<F1>"}, Level::Window, [](MainWindow& a, const Event&) {
                        return on_live_pos(a, &MainWindow::_pos_products_dialog);
                    }});
    rows.push_back({{"<Insert>", "<KP_Insert>"}, Level::Window, [](MainWindow& a, const Event& e) {
                        return a._insert_key(&e);
                    }});
    return rows;
}

}  // namespace

void MainWindow::_bind_global_keys() {
    if (_keys_bound) return;
    _keys_bound = true;
    for (const auto& row : key_table(mode_)) {
        for (const auto& sequence : row.sequences) {
            auto run = [this, action = row.action](const Event& e) { return action(*this, e); };
            if (row.level == Level::Window) {
                bind(sequence, run);
            } else {
                const std::string script = ui::Tk::bind_script(own_event(run));
                ui::Tk::get().call({"bind", "all", sequence, "+" + script});
            }
        }
    }
}

void MainWindow::_shortcut(const std::string& action) {
    if (!_pos_alive()) return;
    if (action == "search")
        _select_search();
    else if (action == "checkout")
        _checkout();
    else if (action == "return")
        _return_cart();
    else if (action == "discount")
        _open_cart_discount();
    else if (action == "customer") {
        if (_has_customer_label()) _open_customer_dialog();
    } else if (action == "hold")
        _pos_new_tab();
    else if (action == "price")
        _price_check();
}

ui::Flow MainWindow::_insert_key(const ui::Event*) {
    try {
        // A modal dialog holds the grab: the key belongs to it.
        if (!ui::grab_current().empty()) return Flow::Go;
    } catch (const std::exception&) {
    }
    if (current_view == "products")
        _products_new();
    else if (current_view == "inventory")
        _try_add_product();
    else if (current_view == "receiving" && recv_tab != "Yeni qəbul")
        _recv_start_new();
    else if (current_view == "receiving")
        _recv_new_product();
    else
        return Flow::Go;
    return Flow::Break;
}

bool MainWindow::_close_btn_ok() const {
    return current_user.is_object() && !_kiosk() && mode_ != "restoran" &&
           current_view != "blank" && current_view != "home";
}

ui::Flow MainWindow::_esc_close_view(const ui::Event& event) {
    std::string cls;
    try {
        if (ui::Tk::get().call({"winfo", "toplevel", event.widget}) != path()) return Flow::Go;
        if (!_close_btn_ok()) return Flow::Go;
        cls = ui::Tk::get().call({"winfo", "class", event.widget});
    } catch (const std::exception&) {
        return Flow::Go;
    }
    // On the sale screen and inside text fields Escape belongs to them.
    if (current_view == "pos") return Flow::Go;
    for (const char* field : {"Entry", "Text", "Spinbox", "TEntry", "TSpinbox", "TCombobox"})
        if (cls == field) return Flow::Go;
    if (current_view == "receiving" && _recv_editing) {
        _recv_edit_cancel();
        return Flow::Break;
    }
    _navigate("blank");
    return Flow::Break;
}

ui::Flow MainWindow::_nav_hotkey(int n) {
    if (!current_user.is_object() || _kiosk()) return Flow::Go;
    const Texts allowed = _allowed_views();
    Texts numbered;
    for (const auto& view : nav_group_views(edition_.NAV_GROUPS))
        if (contains(allowed, view)) numbered.push_back(view);
    if (n >= 1 && n <= static_cast<int>(numbered.size()) && numbered[n - 1] != current_view)
        _navigate(numbered[n - 1]);
    return Flow::Break;
}

}  // namespace varokan::app
