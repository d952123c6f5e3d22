// The main window's side of the users screen.
#include <memory>

#include "app/main_window.h"
#include "app/screens/login/password_change.h"
#include "app/screens/users/users_host.h"

namespace varokan::app {

namespace {

class WindowUsersHost final : public UsersHost {
  public:
    explicit WindowUsersHost(MainWindow& w) : w_(w) {}
    void set_signed_in(const Record& user) override { w_.set_signed_in_user(user); }
    void _build_sidebar() override { w_._build_sidebar(); }
    PasswordChange* password_change() override { return &w_.password_change(); }

  private:
    MainWindow& w_;
};

class BareUsersHost final : public UsersHost {
  public:
    void set_signed_in(const Record&) override {}
    void _build_sidebar() override {}
    PasswordChange* password_change() override { return nullptr; }
};

}  // namespace

std::shared_ptr<UsersHost> window_users_host(MainWindow& window) {
    return std::make_shared<WindowUsersHost>(window);
}

std::shared_ptr<UsersHost> users_host_of(AppContext& ctx) {
    if (auto* window = dynamic_cast<MainWindow*>(&ctx)) return window_users_host(*window);
    return std::make_shared<BareUsersHost>();
}

}  // namespace varokan::app
