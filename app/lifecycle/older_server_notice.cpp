#include "app/lifecycle/older_server_notice.h"

#include "app/dialogs/dialogs_service.h"
#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "net/remote_store.h"
#include "store/editions.h"
#include "store/version_order.h"

namespace varokan::app {

std::optional<std::string> older_server_text(const std::string& server, const std::string& own) {
    if (server.empty() || !version_lower(server, own)) return std::nullopt;
    return "Server kompüterindəki Varokan köhnə versiyadadır (v" + server + "), bu kompüter isə v" +
           own + ".\n\nBəzi bölmələr xəta verə bilər — server kompüterindəki proqramı da yeniləyin.";
}

// The server's version is the one the client store learned at its last check of the server:
// read from the link itself, never asked of the server.
void LanServerServices::_server_older_notice() {
    if (srv_old_told_) return;
    auto* client = dynamic_cast<net::RemoteStore*>(w_.shop_store());
    if (!client) return;  // this computer's own database
    const auto text = older_server_text(client->link().server_version(), app_version(w_.mode()));
    if (!text) return;  // the next login looks again
    srv_old_told_ = true;
    w_.dialogs().warning(OLDER_SERVER_TITLE, *text);
}

}  // namespace varokan::app
