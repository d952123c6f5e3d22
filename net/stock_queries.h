// Stock in the shop's other stores: each store's server answers a stock query for one
// product from its own database, and a store asks all its peer stores at once. A peer is
// asked over HTTPS with the device token this store got when it paired with that peer and
// the peer's pinned certificate, never with the peer's join code.
//
// Threads: `stock_answer` on the window thread (it reads the store); `peer_stockq` and
// `branch_stock` on any thread, waiting there up to their `timeout_s` (`branch_stock` asks
// every peer at once, each on a thread of its own).
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

// This store's answer to a stock query {barcode, name, mode}: {store, items}, one item
// {name, barcode, unit, stock, wh, shop, price} per product found (by barcode; when none
// is given or it finds nothing, up to five by exact name). Runs on the window thread.
// Raises ValidationError when the asking store runs another edition.
Record stock_answer(StoreInterface& store, const Record& query);

// Asks one peer store {name, host, port, token, fingerprint}; its answer, or an empty
// record when it gives no result. Raises std::runtime_error with the reason on any failure.
Record peer_stockq(const Record& peer, const std::string& barcode, const std::string& name,
                   const std::string& mode, double timeout_s = 6);

// Asks every peer with a host at once (a peer carrying "err" is not asked: its entry
// fails with that text) and gives one entry {name, ok, items, err} per peer,
// in the peers' order, within about `timeout_s` + 2 seconds; never fails because of a peer.
Record branch_stock(const std::string& barcode, const std::string& name, const Record& peers,
                    const std::string& mode = "market", double timeout_s = 6);

}  // namespace varokan::net
