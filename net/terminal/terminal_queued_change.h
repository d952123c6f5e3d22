// One offline write of a terminal on its local copy of a bill, done whole or not at all:
// the change is made to the held bill and the write is queued for the server; when the
// write cannot be queued, the bill (and the offline number counter) are put back as they
// were, so that the local copy never shows what the server will never get.
//
// Threads: the thread that holds the terminal store's `_rs_lock` (the window thread, or a
// background job of the store).
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan::net {

class RestoranRemote;

// The write to queue: operation name, positional and named arguments; no name: nothing
// changed, nothing to queue.
struct QueuedWrite {
    std::string name;
    Record args, kwargs;
};

// Holding `_rs_lock`, runs `change` on the held bills (`orders` of the local state; it may
// make bill `oid`), which gives the write to queue, then queues it with `_rs_put`. `change`
// refuses before it changes anything; a failing queue puts bill `oid` and the offline
// number counter back and passes its error on.
void rs_change_and_queue(RestoranRemote& rs, const std::string& oid,
                         const std::function<QueuedWrite(Record& orders)>& change);

}  // namespace varokan::net
