// One offline write done whole or not at all: see terminal_queued_change.h.
#include "net/terminal/terminal_queued_change.h"

#include <mutex>

#include "net/terminal/restoran_remote.h"

namespace varokan::net {

void rs_change_and_queue(RestoranRemote& rs, const std::string& oid,
                         const std::function<QueuedWrite(Record& orders)>& change) {
    std::lock_guard<std::recursive_mutex> hold(rs._rs_lock);
    Record& orders = rs._rs["orders"];
    const bool held = orders.contains(oid);
    const Record bill_before = held ? orders[oid] : Record();
    const Record num_before = rs._rs["num"];
    const int64_t rows_before = rs.pending_counts().first;
    auto put_back = [&] {
        if (held)
            orders[oid] = bill_before;
        else
            orders.erase(oid);
        rs._rs["num"] = num_before;
    };
    QueuedWrite write;
    try {
        write = change(orders);
    } catch (...) {
        put_back();
        throw;
    }
    if (write.name.empty()) return;
    try {
        rs._rs_put(write.name, write.args, write.kwargs);
    } catch (...) {
        // A row that reached the outbox stands (only saving failed): the change stays with it.
        if (rs.pending_counts().first <= rows_before) put_back();
        throw;
    }
}

}  // namespace varokan::net
