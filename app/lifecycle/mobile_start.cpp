#include <stdexcept>

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "net/mobile_server.h"
#include "net/net_log.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

int mobile_port(StoreInterface& store) {
    const double port = number_of(store.get_meta("mobile_port", ""), 0);
    return port >= 1 && port <= 65535 ? static_cast<int>(port) : net::MOBILE_PORT;
}

}  // namespace

void LanServerServices::_start_mobile(StoreInterface& store) {
    if (mobile_ || !store.is_local() || store.mode() == "restoran") return;
    if (text_of(store.get_meta("mobile_on", "")) != "1") return;
    const int port = mobile_port(store);
    try {
        ensure_join_code(store);  // phones pair with the shop's join code
        auto mobile = std::make_unique<net::MobileServer>(store, invoker_, port);
        mobile->start();
        mobile_ = std::move(mobile);
        queue_.start_polling(w_);
        net::net_log("Mobil kassa açıldı: port " + std::to_string(port));
    } catch (const std::exception& e) {
        net::net_log(std::string("Mobil kassa açılmadı: ") + e.what());
    }
}

}  // namespace varokan::app
