// Putting another store in force from the window: the shop chooser's pick at start-up and
// the demo shop's swap in both directions; and a connection to another shop of the network.
#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/screens/login/app_entry.h"
#include "app/screens/shop_chooser/shop_chooser.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// The demo shop's questions: the store swapped, entering the program or its login panel,
// the cart emptied and its windows centred over the window.
class WindowDemoHost final : public DemoHost {
  public:
    explicit WindowDemoHost(MainWindow& w) : w_(w) {}
    std::unique_ptr<StoreInterface> demo_swap_store(std::unique_ptr<StoreInterface> next) override {
        return w_.demo_swap_store(std::move(next));
    }
    void demo_sign_in(const Record& user) override { w_.app_entry()._enter_app(user); }
    void demo_show_login() override { w_.show_login_panel(); }
    void demo_clear_cart() override { w_.cart.lines.clear(); }
    void demo_center(ui::Window* win, int width, int height) override {
        DialogKit::_center_dialog(win, width, height);
    }

  private:
    MainWindow& w_;
};

}  // namespace

std::unique_ptr<DemoHost> window_demo_host(MainWindow& window) {
    return std::make_unique<WindowDemoHost>(window);
}

std::unique_ptr<StoreInterface> MainWindow::_pick_store(const std::string& mode, Record&) {
    ChooserHost host{
        [this] { _quit_start(); },
        [this](ui::Window* win, int width, int height) { DialogKit::_center_dialog(win, width, height); },
        [this](const std::string& text) { title(text); },
        [this](const ui::Widget& owner, const std::string& title, const std::string& message) {
            return dialogs().over(&owner).ask_yes_no(title, message);
        }};
    return ShopChooser(*this, servers, mode, std::move(host)).choose();
}

PeerConnector MainWindow::_peer_connector(const Record& entry) {
    return servers._peer_connector(mode_, entry);
}

std::unique_ptr<StoreInterface> MainWindow::demo_swap_store(std::unique_ptr<StoreInterface> next) {
    _finish_store_work();
    std::unique_ptr<StoreInterface> before = std::move(store);
    store = std::move(next);
    settings = store->get_settings();
    _apply_scale_fmt();
    _invalidate_views();
    _update_title();
    return before;
}

}  // namespace varokan::app
