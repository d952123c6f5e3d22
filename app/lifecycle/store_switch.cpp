// Putting another store in force from the window: the shop chooser's pick at start-up and
// the demo shop's swap in both directions; and a connection to another shop of the network.
#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/screens/shop_chooser/shop_chooser.h"
#include "store/store_interface.h"

namespace varokan::app {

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
