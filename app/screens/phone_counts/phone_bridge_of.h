// The phone app's relay bridge running on this computer, as the phone screens reach it.
//
// Window thread only.
#pragma once

#include <memory>

namespace varokan::net {
class MobileBridge;
}

namespace varokan::app {

class AppContext;
class NetServices;

// The window's network services, or null where the context is no main window.
NetServices* phone_net_services(AppContext& ctx);
// The bridge running here, or null (none started, or this computer runs none).
net::MobileBridge* phone_bridge_of(AppContext& ctx);
// The same bridge shared with work on a worker thread (see `LanServerServices::bridge_share`).
std::shared_ptr<net::MobileBridge> phone_bridge_share(AppContext& ctx);

}  // namespace varokan::app
