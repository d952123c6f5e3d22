#include "net/client_product_cache.h"

#include <utility>

namespace varokan::net {

ClientProductCache::ClientProductCache(LanSend send) : send_(std::move(send)) {}

ProductSnapshot ClientProductCache::snapshot() const {
    std::lock_guard lock(mutex_);
    return snap_;
}

void ClientProductCache::replace(ProductSnapshot snap) {
    std::lock_guard lock(mutex_);
    snap_ = std::move(snap);
}

// The whole list is read again whenever the server's version or key differs.
void ClientProductCache::on_reply(int64_t ver, const std::string& key) {
    std::unique_lock sync(sync_mutex_, std::try_to_lock);
    if (!sync.owns_lock()) return;
    {
        const auto held = snapshot();
        if (held.version == ver && held.key == key) return;
    }
    Record reply;
    try {
        reply = send_(Record{{"kind", "products"}});
    } catch (const std::exception&) {
        return;
    }
    if (!reply.contains("products") || !reply["products"].is_array()) return;
    Records rows(reply["products"].begin(), reply["products"].end());
    ProductSnapshot next;
    next.products = std::make_shared<const Records>(std::move(rows));
    next.version = reply.value("pver", ver);
    next.key = reply.contains("pkey") && reply["pkey"].is_string() ? reply["pkey"].get<std::string>()
                                                                   : key;
    replace(std::move(next));
}

}  // namespace varokan::net
