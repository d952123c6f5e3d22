// Sending a LAN client's queued operations to its server when the link is back: one pass at
// a time, the rows in the order they were queued, one request each. A row leaves the outbox
// only when the server took it; a refusal (an error, a false answer, an answer marked not
// done, or an operation's own refusal text) keeps it with its reason for the user, and the
// rows behind it are still sent. A row that cannot be delivered for lack of a link ends the
// pass, so nothing overtakes it.
//
// Each row travels with a request id made of its outbox id and its refusals so far: a pass
// cut off midway and tried again sends the same id, which the server answers once; a row
// refused before is offered anew under a fresh id. A row queued by a named user carries that
// user ("by"), so the server checks and records the user who made it.
//
// Threads: off the window thread (a pass waits for the server row by row): the heartbeat and
// the store's background flushes; one pass at a time, kept so by a mutex.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/offline_box.h"
#include "store/record.h"

namespace varokan::net {

struct OutboxLink {
    std::function<Record(const Record& request)> call;  // one ordinary request; its reply
    std::function<bool()> offline;
    // Whether the link holds a session: the server replays queued rows only inside one, so
    // without it no pass runs (the rows wait for the next login's pass).
    std::function<bool()> has_session;
    std::function<void()> reload_products;
};

class OutboxFlush {
  public:
    OutboxFlush(std::shared_ptr<OfflineBox> box, OutboxLink link);

    // One pass; the number of rows the server took. Returns 0 at once while another pass
    // runs. An error reading the outbox or marking a row passes to the caller.
    int flush();
    // At the link's return: the whole product list anew, then one pass, which runs however
    // the reload ended (a reload that fails is left for a later reply's product version).
    int catch_up();

  private:
    // Sends one row; false when the link is gone and the pass must end.
    bool send_row(const QueuedCall& row, int& sent);

    std::shared_ptr<OfflineBox> box_;
    OutboxLink link_;
    std::mutex flushing_;
};

// The request that replays a queued row.
Record replay_request(const QueuedCall& row);

// The refusal a server's answer stands for, or empty when it is an acceptance: false, or a
// record whose "ok" is false (with its "error" or "message" text).
std::string refusal_of(const Record& result);
// The same for the answer to the operation `name`, which may refuse in a form of its own: a
// partial return answers its refusal as a text instead of [new sale, amount], and a return
// code check as [false, text].
std::string refusal_of(const std::string& name, const Record& result);

// "Kind: message" of the error being handled, the kind named as the link names it.
std::string error_kind_text();

}  // namespace varokan::net
