// A LAN till's lost server: the connection-lost bar at the top of the window, which asks
// the server again until it answers, and the offline band at the foot, which lists the
// queued work the server refused. The bar is the one notice of the lost server; the band
// then speaks only of refused work.
#include "app/lifecycle/connection_lost_bar.h"
#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "app/screens/offline_band/offline_band.h"
#include "net/remote_store.h"

namespace varokan::app {

namespace {

// The check of the bar: the client store's server check, on a link that outlives the
// store; a client store of another kind answers by its own offline state (its client side
// answers on any thread).
ConnectionLostBar::Check server_check(MainWindow& w) {
    if (auto* client = dynamic_cast<net::RemoteStore*>(w.shop_store()))
        return [link = client->shared_link()] { (void)link->ping(); };
    const net::ClientLink* link = net::client_link(w.shop_store());
    return [link] {
        if (link->offline()) throw net::ServerUnavailable("Server cavab vermir");
    };
}

}  // namespace

void LanServerServices::show_band() {
    if (band_) return band_->refresh();
    OfflineBandSource source;
    source.offline = [this] { return w_._store_offline(); };
    source.offline_text = [this] { return w_._offline_text(); };
    source.failed = [this] {
        auto* client = dynamic_cast<net::RemoteStore*>(w_.shop_store());
        return client ? client->box().failed() : std::vector<net::FailedCall>{};
    };
    source.lost_told = [this] { return w_._net_down; };
    band_ = w_.make<OfflineBand>(std::move(source));
}

void LanServerServices::_net_lost(const std::string& why) {
    if (!w_._is_client_store()) return;
    if (why != "failed" && !w_._net_down)
        w_.make<ConnectionLostBar>(w_, server_check(w_), [this] { show_band(); });
    show_band();
}

}  // namespace varokan::app
