// The maker panel's ping of the shop's own computer: the pinger, made at the first ping,
// stores into the window's store and refreshes the notice of whoever the reply concerns.
#include "app/background/panel_pinger.h"
#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"

namespace varokan::app {

namespace {

// After a present reply: the signed-in user's update notice, or the login panel's (the
// edition's own panel in the restaurant).
void refresh_notices(MainWindow& w) {
    if (!w.signed_in_user().is_null()) {
        w._update_notice();
    } else {
        w._login_update_refresh();
    }
}

}  // namespace

void LanServerServices::_panel_ping_send() {
    if (!panel_ping_) {
        MainWindow& w = w_;
        panel_ping_ = std::make_unique<PanelPinger>(PanelPinger::Host{
            [&w] { return w.shop_store(); },
            [&w](int ms, std::function<void()> fn) { w._schedule("_panel_ping_poll", ms, std::move(fn)); },
            [&w] { w._dash_chat_paint(); },
            [&w] { refresh_notices(w); },
            {},
            {}});
    }
    panel_ping_->send();
}

}  // namespace varokan::app
