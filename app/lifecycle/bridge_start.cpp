// The phone app's relay bridge of the window: started on the computer that holds the
// database when it is switched on, stopped on closing before the store closes.
#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "net/net_log.h"
#include "net/vrbridge.h"
#include "net/vrbridge_bridge.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// The editions whose goods the phone app sells, receives and counts.
const std::set<std::string> BRIDGE_MODES = {"market", "aptek", "telefon", "geyim"};

}  // namespace

void LanServerServices::_start_bridge(StoreInterface& store) {
    if (bridge_ || !store.is_local() || !BRIDGE_MODES.count(store.mode())) return;
    if (text_of(store.get_meta(net::vrbridge::ON_KEY, "")) != "1") return;
    try {
        auto bridge = std::make_shared<net::MobileBridge>(
            store, invoker_, "", [this](const std::string& kind, int n) { _bridge_event(kind, n); });
        queue_.start_polling(w_);
        bridge->start();
        bridge_ = std::move(bridge);
    } catch (const std::exception& e) {
        net::net_log(std::string("Telefon körpüsü açılmadı: ") + e.what());
    }
}

void LanServerServices::_stop_bridge() {
    if (!bridge_) return;
    bridge_->stop();
    std::shared_ptr<net::MobileBridge> ending = std::move(bridge_);  // no new work reaches it
    // Its thread may be waiting for store work: the window serves it until the thread ends.
    // A pairing or removal still running on a worker holds the bridge: it ends first, so the
    // bridge is never destroyed under it.
    stop_while_serving([&ending] {
        while (ending.use_count() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ending.reset();
    });
}

void LanServerServices::_bridge_event(const std::string& kind, int) {
    if (kind != "counts" || w_.view_now() != "dashboard") return;
    try {
        w_._navigate("dashboard");
    } catch (const std::exception&) {
        // the notice shows the new counts at the next visit all the same
    }
}

}  // namespace varokan::app
