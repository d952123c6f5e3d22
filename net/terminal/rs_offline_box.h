// The offline box of a restaurant terminal: the same file, tables and rows as a till's box,
// but its counts take in every queued operation (bill writes as well as sales), since every
// one of them is work the server has not seen yet.
//
// Threads: as the till's box: any thread, each operation under the box's lock.
#pragma once

#include <string>
#include <utility>

#include "net/offline_box.h"

namespace varokan::net {

class RsOfflineBox final : public OfflineBox {
  public:
    using OfflineBox::OfflineBox;
    // (every queued operation, those of them with an error); an unreadable box raises.
    std::pair<int, int> counts() override;
};

}  // namespace varokan::net
