/*
 * Picks the client store class for a target's mode, and finds the client side of an open store by
 * a run-time cast that gives null when there is none.
 */
#include "net/client_store.h"

#include "net/network_pairings.h"
#include "net/restoran_remote.h"

namespace varokan::net {

const ClientLink* client_link(const StoreInterface* store) {
    return dynamic_cast<const ClientLink*>(store);
}
ClientLink* client_link(StoreInterface* store) { return dynamic_cast<ClientLink*>(store); }

std::unique_ptr<StoreInterface> open_remote_store(const RemoteTarget& target,
                                                  std::shared_ptr<PairingBook> book,
                                                  LinkTimes times) {
    // A mode other than exactly "restoran" gets the plain RemoteStore.
    if (target.mode == "restoran") return std::make_unique<RestoranRemote>(target, book, times);
    return std::make_unique<RemoteStore>(target, book, times);
}

std::unique_ptr<StoreInterface> open_remote_store(const RemoteTarget& target) {
    return open_remote_store(target, network_file_pairings());
}

}  // namespace varokan::net
