// The offline band of a LAN till's window: made the first time the connection to the
// server is found lost, reading the client store's state and its refused queued work.
#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "app/screens/offline_band/offline_band.h"
#include "net/remote_store.h"

namespace varokan::app {

void LanServerServices::_net_lost(const std::string&) {
    if (band_) return band_->refresh();
    if (!w_._is_client_store()) return;
    OfflineBandSource source;
    source.offline = [this] { return w_._store_offline(); };
    source.offline_text = [this] { return w_._offline_text(); };
    source.failed = [this] {
        auto* client = dynamic_cast<net::RemoteStore*>(w_.shop_store());
        return client ? client->box().failed() : std::vector<net::FailedCall>{};
    };
    band_ = w_.make<OfflineBand>(std::move(source));
}

}  // namespace varokan::app
