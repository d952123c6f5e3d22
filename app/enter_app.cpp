// Entering the program after a login: the user becomes the audit actor, the login is
// journaled and remembered, and the window is rebuilt for the user (theme, design, shell
// and first screen) behind a full-screen curtain that greets the user.
#include <algorithm>
#include <sstream>

#include "app/colors.h"
#include "app/main_window.h"
#include "splash/splash.h"
#include "store/store_interface.h"
#include "ui/theme.h"

namespace varokan::app {

namespace {

constexpr int CURTAIN_CLOSE_MS = 250;
constexpr int FORCED_CHANGE_MS = 300;
constexpr int DB_WARNING_MS = 800;
constexpr int SERVER_OLDER_MS = 2500;
constexpr int EXTRA_BACKUP_MS = 3000;
constexpr int CHAT_POLL_MS = 5000;
constexpr int SETTLE_PASSES = 3;

const char* const DB_DAMAGE_TEXT =
    "Baza faylında zədə aşkarlandı (məs. elektrik kəsilməsindən).\n\nMəlumat itməsin deyə dərhal "
    "Parametrlər → Ehtiyat nüsxə → \"Nüsxədən bərpa et\" ilə son sağlam nüsxəni bərpa edin və ya "
    "proqramçı ilə əlaqə saxlayın.";

std::string field(const Record& user, const char* key) {
    return text_of(user.value(key, Record("")));
}

}  // namespace

std::string MainWindow::greeting_name(const Record& user) {
    if (!user.is_object() || truth_of(user.value("service", Record(false)))) return "";
    std::string source = field(user, "full_name");
    if (source.empty()) source = field(user, "username");
    std::istringstream words(source);
    std::string first;
    words >> first;
    return first;
}

splash::Splash* MainWindow::_curtain_open(const std::string& text) {
    try {
        auto curtain = std::make_shared<splash::Splash>(path(), mode_, "", text, true);
        try {
            ui::Tk::get().call({"wm", "attributes", curtain->win(), "-topmost", 1});
        } catch (const ui::TclError&) {
            // The curtain still covers the window; it may only lose its place on top.
        }
        curtain->refresh();
        std::erase_if(_curtains,
                      [](const std::shared_ptr<splash::Splash>& c) { return !c->alive(); });
        _curtains.push_back(curtain);
        _curtain = curtain.get();
        return _curtain;
    } catch (const std::exception&) {
        return nullptr;  // the build happens in view
    }
}

std::string MainWindow::_curtain_win() const { return _curtain ? _curtain->win() : ""; }

void MainWindow::_db_damage_warning() { _warn("Baza", DB_DAMAGE_TEXT); }

void MainWindow::_enter_app(const Record& user) {
    current_user = user;
    const std::string username = field(user, "username");
    const std::string role = field(user, "role");
    const std::string role_name = field(user, "role_name");
    // The jobs of a login are set before the shell is built, so that their delays run
    // while it is built.
    if (_is_demo())
        _schedule("_demo_badge", DemoShop::DEMO_BADGE_MS, [this] { demo->_demo_badge(); });
    _schedule("_chat_poll", CHAT_POLL_MS, [this] { _chat_poll(); });
    _schedule("_server_older_notice", SERVER_OLDER_MS, [this] { _server_older_notice(); });
    if (net::ClientLink* link = net::client_link(store.get())) {
        try {
            link->set_terminal(KnownServers::_terminal_name(store.get(), current_user));
        } catch (const std::exception&) {
            // The client store keeps the till name it had.
        }
        const std::string full = field(user, "full_name");
        link->set_user_name(full.empty() ? username : full);
    }
    store->set_actor(username, field(user, "full_name"));
    store->audit("Sistemə giriş", role_name.empty() ? role : role_name);
    if (!truth_of(user.value("service", Record(false)))) store->set_meta("last_username", username);
    _schedule("_extra_backup_async", EXTRA_BACKUP_MS, [this] { _extra_backup_async(); });
    if (!store->db_ok() && (role == "Admin" || role == "Super"))
        _schedule("_db_damage_warning", DB_WARNING_MS, [this] { _db_damage_warning(); });

    const std::string name = greeting_name(user);
    _entering = true;
    splash::Splash* curtain =
        _curtain_open(name.empty() ? "Açılır…" : "Xoş gəldiniz, " + name + "…");
    std::shared_ptr<splash::Splash> kept;
    if (curtain)
        for (const auto& c : _curtains)
            if (c.get() == curtain) kept = c;

    auto finish = [&] {
        _entering = false;
        _curtain = nullptr;
        if (kept) after(CURTAIN_CLOSE_MS, [kept] { kept->close(true); });
    };
    try {
        _reset_window();
        // The login panel's fields went with the window's children.
        username_entry = nullptr;
        password_entry = nullptr;
        login_error = nullptr;
        _login_upd = nullptr;
        _set_fullscreen(text_of(store->get_meta("ui_fullscreen", "1")) != "0");
        ui::set_appearance_mode(
            text_of(store->get_meta("ui_theme", edition_.DEFAULT_THEME)) == "light" ? "light"
                                                                                    : "dark");
        if (mode_ == "market") apply_design(text_of(store->get_meta("ui_design", "")));
        configure(Record{{"fg_color", _bg()}});
        try {
            ui::Tk::get().update_idletasks();
        } catch (const ui::TclError&) {
        }
        if (curtain) {
            try {
                ui::Tk::get().call({"raise", curtain->win()});
            } catch (const ui::TclError&) {
            }
            curtain->step(0.35, "Menyu hazırlanır…");
        }
        _build_layout();
        if (curtain) curtain->step(0.6, "Ana səhifə hazırlanır…");
        const Texts views = _allowed_views();
        if (_shell == "tiles" && contains(views, "dashboard"))
            _show_home();
        else if (!views.empty() && views.front() == "dashboard")
            _navigate("blank");
        else if (!views.empty())
            _navigate(views.front());
        if (curtain) curtain->step(0.9, "Hazırdır");
        // The first screen is drawn behind the curtain before it lifts.
        try {
            for (int i = 0; i < SETTLE_PASSES; ++i) ui::Tk::get().update();
        } catch (const ui::TclError&) {
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (truth_of(current_user.value("must_change", Record(false))))
        _schedule("_change_own_password", FORCED_CHANGE_MS, [this] { _change_own_password(true); });
}

}  // namespace varokan::app
