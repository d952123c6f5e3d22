// A client till's login through the real window against a real shop server on 127.0.0.1:
// the panel lists the server's active users before anyone has logged in, and a cashier
// logs in and works under their own name on the server_->
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/main_window.h"
#include "app/screens/login/login_panel.h"
#include "net/remote_store.h"
#include "platform/screen_capture.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/screens/login/login_typing.h"
#include "tests/app/window_fixture.h"
#include "tests/net/loopback_server.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using ui::Tk;

// Runs a shop server on the loopback address and gives the real main window a remote store that
// talks to it, so a login typed into the panel has to pass through the client's store to the
// server's database. SetUp fills the server before starting it and swaps the window's store before
// showing the panel, because the panel reads its users from that store. The tests type through
// panel() and check both ends: the window's signed-in user and the audit rows on the server.
class ClientTillLogin : public testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        server_ = std::make_unique<testing::LoopbackServer>();
        // One active cashier and one deactivated one, so the list test has a user who must be left
        // out.
        server_->on_store([](DataStore& s) {
            s.set_meta("business_name", "Bərəkət Market");
            s.add_user("kassir1", "4567", "Kassir", "Nigar Məmmədova");
            s.add_user("kohne", "4567", "Kassir", "Köhnə İşçi");
            s.set_active("kohne", false);
            return Record();
        });
        server_->start();
        testing::install_fake_dialogs(*window);
        window->geometry("1200x750+0+0");
        window->replace_store(std::make_unique<net::RemoteStore>(
                  server_->target(), std::make_shared<net::MemoryPairingBook>()));
        window->show_login_panel();
        settle();
    }
    LoginPanel& panel() {
        LoginPanel* shown = window->login_panel();
        // The panel is gone after a successful login; throwing turns a late call into a readable
        // test failure instead of a null dereference.
        if (!shown) throw std::logic_error("no login panel is shown");
        return *shown;
    }
    void settle(int ms = 150) {
        // Pumps Tk events for the whole time; a plain sleep would leave timers and redraws
        // waiting.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) Tk::get().update();
    }
    void log_in(const std::string& user, const std::string& password) {
        testing::type_login(panel(), user, password);
        testing::press_login_enter(panel());
    }
    void TearDown() override {
        // The window lets go of the remote store while the server it talks to still exists.
        window->replace_store(nullptr);
        server_.reset();
        WindowFixture::TearDown();
    }
    std::unique_ptr<testing::LoopbackServer> server_;
};

TEST_F(ClientTillLogin, ThePanelListsTheServersUsersAndACashierLogsIn) {
    Texts labels;
    // Copied and sorted, so the comparison does not depend on the order the server lists users in.
    for (const std::string& v : panel().username_entry->values()) labels.push_back(v);
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (Texts{"Administrator", "Nigar Məmmədova"})) << "active users only";
    EXPECT_EQ(text_of(panel().login_error->cget("text")), "");
    const std::filesystem::path out = testing::screenshot_folder();
    platform::capture_png(0, (out / "client_till_login_panel.png").string());

    // Logs in with the label from the list, which must resolve to the login name kassir1.
    log_in("Nigar Məmmədova", "4567");
    // The text after << is evaluated only on failure, which matters because panel() throws once
    // the login has closed the panel.
    ASSERT_TRUE(window->signed_in_user().is_object()) << text_of(panel().login_error->cget("text"));
    EXPECT_EQ(window->signed_in_user().at("username"), "kassir1");
    EXPECT_EQ(window->login_panel(), nullptr);
    // The server recorded the login under the cashier's own name.
    EXPECT_EQ(server_->count("audit_log WHERE action='Sistemə giriş' AND username='kassir1'"), 1);
    // The sale screen may open after the login call has returned, so the test keeps waiting for up
    // to 8 seconds.
    EXPECT_TRUE(run_until([&] { return window->current_view == "pos"; }, 8000))
        << "a cashier starts on the sale screen";
    settle(1500);
    platform::capture_png(0, (out / "client_till_after_login.png").string());
}

TEST_F(ClientTillLogin, AWrongPasswordIsRefusedOnThePanel) {
    log_in("kassir1", "0000");
    EXPECT_TRUE(window->signed_in_user().is_null());
    EXPECT_EQ(text_of(panel().login_error->cget("text")), "İstifadəçi adı və ya şifrə yanlışdır!");
    // No user name in the condition: a login recorded under any name would fail this.
    EXPECT_EQ(server_->count("audit_log WHERE action='Sistemə giriş'"), 0);
}

}  // namespace
}  // namespace varokan::app
