// The terminal's write path: every bill write goes to the server first and, when the server
// cannot be reached or earlier writes still wait in the outbox, into the local copy and the
// outbox, so that the server receives the terminal's writes in the order they were made.
#include "net/terminal/restoran_remote.h"

#include "net/offline_call.h"

namespace varokan::net {

bool RestoranRemote::_rs_pending() {
    try {
        return box().with_db([](Database& db) {
            return !db.query_one("SELECT 1 AS one FROM outbox WHERE error = '' LIMIT 1").is_null();
        });
    } catch (const std::exception&) {
        // An outbox that cannot be read holds nothing back: writes go to the server.
        return false;
    }
}

bool RestoranRemote::_rs_queue_mode() { return offline() || _rs_pending(); }

RsAttempt RestoranRemote::_rs_try(const std::string& name, const Record& args,
                                  const Record& kwargs, double timeout_s) {
    if (_rs_queue_mode()) return {};
    try {
        return {call_within(name, args, kwargs, timeout_s), true};
    } catch (const ServerUnavailable&) {
        return {};
    }
}

void RestoranRemote::_rs_put(const std::string& name, const Record& args, const Record& kwargs) {
    // Queued under the logged-in user, whom the server replays it as.
    (void)queue(*this, name, args, kwargs.is_object() ? kwargs : Record::object());
    _rs_save();
    _rs_kick();
}

void RestoranRemote::_rs_kick() {
    if (!offline()) jobs_.start([this] { flush(); });
}

int RestoranRemote::flush() {
    const int sent = RemoteStore::flush();
    if (offline() || _rs_pending()) return sent;
    // Nothing waits any more: the copies of closed bills have served their purpose.
    bool dropped = false;
    {
        std::lock_guard hold(_rs_lock);
        Record& orders = _rs["orders"];
        std::vector<std::string> closed;
        for (auto it = orders.begin(); it != orders.end(); ++it) {
            const Record& status = member(it.value(), "status");
            if (!status.is_null() && text_of(status) != "open") closed.push_back(it.key());
        }
        for (const std::string& id : closed) orders.erase(id);
        dropped = !closed.empty();
    }
    if (dropped) _rs_save();
    _rs_after_shift();
    return sent;
}

void RestoranRemote::_rs_after_shift() {
    try {
        (void)cached_call("rs_fo_shift", Record::array(), Record::object());
    } catch (...) {
        // The remembered shift stays until the next read that reaches the server.
    }
}

}  // namespace varokan::net
