// Entering the program: the session written and told, the curtain with its greeting, and
// the window built for the user behind it.
#include "app/screens/login/app_entry.h"

#include <algorithm>
#include <sstream>

#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/look/restaurant_palette.h"
#include "net/client_store.h"
#include "splash/splash.h"
#include "store/store_interface.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int CURTAIN_CLOSE_MS = 250;
constexpr int FORCED_CHANGE_MS = 300;
constexpr int DB_WARNING_MS = 800;
constexpr int SETTLE_PASSES = 3;

const char* const DB_DAMAGE_TEXT =
    "Baza faylında zədə aşkarlandı (məs. elektrik kəsilməsindən).\n\nMəlumat itməsin deyə dərhal "
    "Parametrlər → Ehtiyat nüsxə → \"Nüsxədən bərpa et\" ilə son sağlam nüsxəni bərpa edin və ya "
    "proqramçı ilə əlaqə saxlayın.";

}  // namespace

std::string AppEntry::greeting_name(const Record& user) {
    if (!user.is_object() || truth_of(user.value("service", Record(false)))) return "";
    std::string source = field(user, "full_name");
    if (source.empty()) source = field(user, "username");
    std::istringstream words(source);
    std::string first;
    words >> first;
    return first;
}

std::string AppEntry::curtain_greeting(const Record& user) {
    const std::string name = greeting_name(user);
    return name.empty() ? "Açılır…" : "Xoş gəldiniz, " + name + "…";
}

splash::Splash* AppEntry::_curtain_open(const std::string& text) {
    try {
        auto curtain =
            std::make_shared<splash::Splash>(host_.login_window().path(), ctx_.mode(), "", text,
                                             true, restaurant::splash_palette(ctx_.mode()));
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

std::string AppEntry::_curtain_win() const { return _curtain ? _curtain->win() : ""; }

void AppEntry::_db_damage_warning() { ctx_.dialogs().warning("Baza", DB_DAMAGE_TEXT); }

void AppEntry::tell_server(const Record& user) {
    net::ClientLink* link = net::client_link(ctx_.shop_store());
    if (!link) return;
    try {
        link->set_terminal(host_.till_name());
    } catch (const std::exception&) {
        // The client store keeps the till name it had.
    }
    const std::string full = field(user, "full_name");
    link->set_user_name(full.empty() ? field(user, "username") : full);
}

void AppEntry::_enter_app(const Record& user) {
    host_.set_signed_in(user);
    StoreInterface& store = *ctx_.shop_store();
    const std::string username = field(user, "username");
    const std::string role = field(user, "role");
    const std::string role_name = field(user, "role_name");
    // The jobs of a login are set before the shell is built, so that their delays run
    // while it is built.
    host_.schedule_login_jobs();
    tell_server(user);
    store.set_actor(username, field(user, "full_name"));
    store.audit("Sistemə giriş", role_name.empty() ? role : role_name);
    if (!truth_of(user.value("service", Record(false)))) store.set_meta("last_username", username);
    if (!store.db_ok() && (role == "Admin" || role == "Super"))
        host_.schedule("_db_damage_warning", DB_WARNING_MS, [this] { _db_damage_warning(); });

    _entering = true;
    splash::Splash* curtain = _curtain_open(curtain_greeting(user));
    std::shared_ptr<splash::Splash> kept;
    if (curtain)
        for (const auto& c : _curtains)
            if (c.get() == curtain) kept = c;

    auto finish = [&] {
        _entering = false;
        _curtain = nullptr;
        if (kept) host_.login_window().after(CURTAIN_CLOSE_MS, [kept] { kept->close(true); });
    };
    try {
        build_program(curtain);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (truth_of(ctx_.signed_in_user().value("must_change", Record(false))))
        host_.schedule("_change_own_password", FORCED_CHANGE_MS,
                       [this] { host_.change_own_password(true); });
}

void AppEntry::build_program(splash::Splash* curtain) {
    StoreInterface& store = *ctx_.shop_store();
    host_.clear_window();
    host_.set_fullscreen(text_of(store.get_meta("ui_fullscreen", "1")) != "0");
    ui::set_appearance_mode(
        text_of(store.get_meta("ui_theme", ctx_.edition().DEFAULT_THEME)) == "light" ? "light"
                                                                                     : "dark");
    if (ctx_.mode() == "market") apply_design(text_of(store.get_meta("ui_design", "")));
    host_.login_window().configure(Record{{"fg_color", ctx_.look()._bg()}});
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
    host_.build_shell();
    if (curtain) curtain->step(0.6, "Ana səhifə hazırlanır…");
    const Texts views = ctx_._allowed_views();
    if (host_.shell_kind() == "tiles" && contains(views, "dashboard"))
        host_.show_home();
    else if (!views.empty() && views.front() == "dashboard")
        ctx_._navigate("blank");
    else if (!views.empty())
        ctx_._navigate(views.front());
    if (curtain) curtain->step(0.9, "Hazırdır");
    // The first screen is drawn behind the curtain before it lifts.
    try {
        for (int i = 0; i < SETTLE_PASSES; ++i) ui::Tk::get().update();
    } catch (const ui::TclError&) {
    }
}

}  // namespace varokan::app
