// The window's side of the login: showing the login panel (which logs out), the objects of
// the login kept for the window's life, and what the login screens ask of the window.
#include "app/dialogs/dialog_kit.h"
#include "app/kits/window_kits.h"
#include "app/lifecycle/demo_shop.h"
#include "app/lifecycle/known_servers.h"
#include "app/main_window.h"
#include "app/screens/login/app_entry.h"
#include "app/screens/login/login_host.h"
#include "app/screens/login/login_panel.h"
#include "app/screens/login/password_change.h"
#include "platform/browser.h"
#include "platform/platform.h"
#include "store/store_interface.h"
#include "ui/theme.h"

namespace varokan::app {

namespace {

// Delays in milliseconds from the moment the login schedules its jobs; they differ, so the three
// jobs do not fall due on the window thread together.
constexpr int SERVER_OLDER_MS = 2500;
constexpr int EXTRA_BACKUP_MS = 3000;
constexpr int CHAT_POLL_MS = 5000;

// The login screens' host: each step is the window's own.
class WindowLoginHost final : public LoginHost {
  public:
    // Holds nothing but the window, so one host can serve one login after another; the window
    // keeps it in login_host_.
    explicit WindowLoginHost(MainWindow& w) : w_(w) {}

    ui::RootWindow& login_window() override { return w_; }
    void minimise_window() override { w_._minimize(); }
    void close_window() override { w_.closing()._on_close(); }
    void clear_window() override { w_._reset_window(); }
    void set_fullscreen(bool on) override { w_._set_fullscreen(on); }
    void center_on_window(ui::Window* win) override {
        w_.kits().dialog_kit()._center_on_window(win);
    }
    void open_url(const std::string& url) override { w_.os().browser->open_url(url); }

    const Record& shop_settings() const override { return w_.settings; }
    ui::ThemedImage shop_logo(int box) override { return w_.bars()._shop_logo(box); }
    ui::ThemedImage arrow_icon(const std::string& color, int size) override {
        return w_.icons()._arrow(color, size);
    }
    std::string till_name() const override {
        // Store and user are read at the call, so the name follows a store or user that changed
        // since the host was made.
        return KnownServers::_terminal_name(w_.shop_store(), w_.signed_in_user());
    }

    bool demo_shop_open() const override { return w_.access()._is_demo(); }
    void enter_demo() override { w_.demo->_demo_enter(); }
    void leave_demo() override { w_.demo->_demo_exit(); }

    void set_signed_in(const Record& user) override { w_.set_signed_in_user(user); }
    void back_to_login_panel() override { w_.show_login_panel(); }
    void change_own_password(bool forced) override { w_._change_own_password(forced); }
    AppEntry& app_entry() override { return w_.app_entry(); }
    PasswordChange& password_change() override { return w_.password_change(); }

    void build_shell() override { w_._build_layout(); }
    std::string shell_kind() const override { return w_._shell; }
    void show_home() override { w_._show_home(); }
    void schedule(const std::string& job, int ms, ui::Callback fn) override {
        w_._schedule(job, ms, std::move(fn));
    }
    // The jobs run after this returns, so they capture the window itself and not this host. The
    // demo badge is scheduled only when the demo shop is open at this moment.
    void schedule_login_jobs() override {
        MainWindow& w = w_;
        if (w.access()._is_demo())
            w._schedule("_demo_badge", DemoShop::DEMO_BADGE_MS, [&w] { w.demo->_demo_badge(); });
        w._schedule("_chat_poll", CHAT_POLL_MS, [&w] { w.net_services()._chat_poll(); });
        w._schedule("_server_older_notice", SERVER_OLDER_MS,
                    [&w] { w.net_services()._server_older_notice(); });
        w._schedule("_extra_backup_async", EXTRA_BACKUP_MS,
                    [&w] { w.net_services()._extra_backup_async(); });
    }

  private:
    MainWindow& w_;
};

}  // namespace

// Needs an open store, since `store` is used unchecked. The old screens are cleared first, so none
// is left standing while its user, cart and held sales go.
void MainWindow::show_login_panel() {
    // Opening the panel logs out: no user, no audit actor, no cart and no held sales.
    _reset_window();
    current_user = nullptr;
    // The store is told the actor separately from current_user; left set, changes made before the
    // next login would carry the last user's name.
    store->set_actor("", "");
    cart.clear();
    till().drop_held_sales();

    const LoginPanel::LoginLook look = LoginPanel::_login_look(*this);
    // The mode and the background are set before the panel is made, so it is built in its final
    // look.
    ui::set_appearance_mode(look.mode);
    configure(Record{{"fg_color", look.bg}});
    _set_icon();
    keyboard_fix()._az_input_fix();
    _set_fullscreen(true);
    login_frame = make<LoginPanel>(*this, login_host());
}

// Null when login_frame is null or holds another kind of frame, so callers must test it.
LoginPanel* MainWindow::login_panel() const { return dynamic_cast<LoginPanel*>(login_frame); }

void MainWindow::_login_update_refresh() {
    if (LoginPanel* panel = login_panel()) panel->_login_update_refresh();
}

// Made at first use and then kept: the login panel, the app entry and the password change are all
// handed this same object.
LoginHost& MainWindow::login_host() {
    if (!login_host_) login_host_ = std::make_shared<WindowLoginHost>(*this);
    return *login_host_;
}

// Kept from one login to the next: show_login_panel() does not reset it, so what it holds outlasts
// a logout.
AppEntry& MainWindow::app_entry() {
    if (!app_entry_) app_entry_ = std::make_shared<AppEntry>(*this, login_host());
    return *app_entry_;
}

PasswordChange& MainWindow::password_change() {
    if (!password_change_) password_change_ = std::make_shared<PasswordChange>(*this, login_host());
    return *password_change_;
}

void MainWindow::_change_own_password(bool forced) {
    password_change()._change_own_password(forced);
}

// Asks the app entry only if one was already made; this const method makes none, and the answer is
// then empty.
std::string MainWindow::_curtain_win() const {
    return app_entry_ ? app_entry_->_curtain_win() : "";
}

void MainWindow::_bell() { ui::Tk::get().try_call({"bell", "-displayof", path()}); }

}  // namespace varokan::app
