// A login host over a bare root window: the window steps are noted instead of taken, the
// shop settings and the demo flag are the test's, the signed-in user is the context's,
// and entering the program and the password dialog are the real ones over the context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/screens/login/app_entry.h"
#include "app/screens/login/login_host.h"
#include "app/screens/login/password_change.h"
#include "tests/app/fake_context.h"
#include "ui/window.h"

namespace varokan::testing {

class FakeLoginHost final : public app::LoginHost {
  public:
    FakeLoginHost(ui::RootWindow& root, FakeContext& ctx) : root_(root), ctx_(ctx) {}

    Record settings = Record::object();
    bool demo = false;
    std::vector<std::string> steps;   // the window steps asked for, in order
    std::vector<std::string> opened;  // the addresses given to the browser

    ui::RootWindow& login_window() override { return root_; }
    void minimise_window() override { steps.push_back("minimise"); }
    void close_window() override { steps.push_back("close"); }
    void clear_window() override { steps.push_back("clear"); }
    void set_fullscreen(bool on) override { steps.push_back(on ? "fullscreen" : "windowed"); }
    void center_on_window(ui::Window*) override {}
    void open_url(const std::string& url) override { opened.push_back(url); }
    const Record& shop_settings() const override { return settings; }
    ui::ThemedImage shop_logo(int) override { return {}; }
    ui::ThemedImage arrow_icon(const std::string&, int) override { return {}; }
    std::string till_name() const override { return "Kassa 1"; }
    bool demo_shop_open() const override { return demo; }
    void enter_demo() override { steps.push_back("enter_demo"); }
    void leave_demo() override { steps.push_back("leave_demo"); }
    void set_signed_in(const Record& user) override { ctx_.user = user; }
    void back_to_login_panel() override { steps.push_back("login_panel"); }
    void change_own_password(bool forced) override {
        steps.push_back(forced ? "forced_password" : "password");
    }
    app::AppEntry& app_entry() override {
        if (!entry_) entry_ = std::make_unique<app::AppEntry>(ctx_, *this);
        return *entry_;
    }
    app::PasswordChange& password_change() override {
        if (!password_) password_ = std::make_unique<app::PasswordChange>(ctx_, *this);
        return *password_;
    }
    void build_shell() override { steps.push_back("shell"); }
    std::string shell_kind() const override { return ""; }
    void show_home() override { steps.push_back("home"); }
    void schedule(const std::string& job, int, ui::Callback) override { steps.push_back(job); }
    void schedule_login_jobs() override { steps.push_back("login_jobs"); }

  private:
    ui::RootWindow& root_;
    FakeContext& ctx_;
    std::unique_ptr<app::AppEntry> entry_;
    std::unique_ptr<app::PasswordChange> password_;
};

}  // namespace varokan::testing
