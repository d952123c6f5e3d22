#include "net/client_store.h"

#include <algorithm>

#include "net/http_call.h"
#include "store/store_interface.h"

namespace varokan::net {

namespace {
constexpr int QUICK_TIMEOUT_S = 5;
}  // namespace

const ClientLink* client_link(const StoreInterface* store) {
    return dynamic_cast<const ClientLink*>(store);
}
ClientLink* client_link(StoreInterface* store) { return dynamic_cast<ClientLink*>(store); }

std::unique_ptr<StoreInterface> open_remote_store(const RemoteTarget& target) {
    const std::string where = target.host + ":" + std::to_string(target.port);
    Record ping;
    try {
        // A ping is a quick request: it waits at most 5 seconds whatever the store's time-out.
        ping = http_get_json(target.host, target.port, "/ping",
                             std::min(target.timeout_s, QUICK_TIMEOUT_S));
    } catch (const std::exception& e) {
        throw ServerUnavailable("açılışda server cavab vermədi: " + where + " — " + e.what());
    }
    const std::string mode = text_of(member(ping, "mode"));
    if (!mode.empty() && mode != target.mode)
        throw ServerUnavailable("Server " + mode + " proqramıdır, bu isə " + target.mode);
    throw ServerUnavailable(
        "Server " + where +
        " cavab verdi, amma bu quraşdırmada şəbəkə kassası hələ yoxdur: bu kompüter yalnız öz "
        "bazası ilə işləyə bilər.");
}

}  // namespace varokan::net
