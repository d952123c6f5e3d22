/*
 * Reaches the bridge through two run-time casts, from context to main window and from its services
 * to the LAN server kind; a cast that fails, or starts from null, gives null.
 */
#include "app/screens/phone_counts/phone_bridge_of.h"

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"

namespace varokan::app {

NetServices* phone_net_services(AppContext& ctx) {
    auto* window = dynamic_cast<MainWindow*>(&ctx);
    return window ? &window->net_services() : nullptr;
}

net::MobileBridge* phone_bridge_of(AppContext& ctx) {
    auto* lan = dynamic_cast<LanServerServices*>(phone_net_services(ctx));
    return lan ? lan->bridge() : nullptr;
}

std::shared_ptr<net::MobileBridge> phone_bridge_share(AppContext& ctx) {
    auto* lan = dynamic_cast<LanServerServices*>(phone_net_services(ctx));
    return lan ? lan->bridge_share() : nullptr;
}

}  // namespace varokan::app
