// The hall floor on a terminal. Online it is the server's floor, and the local copies are
// brought into line with it; in queue mode or without the server it is the freshest floor
// to be had (the server's, else the remembered one, else the remembered tables, all free)
// with this terminal's own orders laid over it.
#include "net/read_cache.h"
#include "net/terminal/local_copies.h"
#include "net/terminal/restoran_remote.h"

namespace varokan::net {

namespace {

constexpr double FLOOR_READ_S = 6;

Records rows_of(const Record& answer) {
    Records rows;
    if (answer.is_array())
        for (const Record& r : answer) rows.push_back(r);
    return rows;
}

// The floor without the server: the remembered floor of these arguments, else the
// remembered tables of the hall (`hall_id`, none for all), every one free.
Records remembered_floor(OfflineSide& side, const Record& args, const Record& hall_id) {
    const Record kept = side.cached_read("rs_floor", args, Record::object());
    if (!kept.is_null()) return rows_of(kept);
    const Record tables = side.cached_read("rs_tables", Record::array(), Record::object());
    if (tables.is_null()) throw ServerUnavailable(NO_OFFLINE_COPY);
    Records rows;
    for (const Record& t : rows_of(tables)) {
        if (!hall_id.is_null() && text_of(member(t, "hall_id")) != text_of(hall_id)) continue;
        Record free = t;
        free["order"] = nullptr;
        rows.push_back(std::move(free));
    }
    return rows;
}

}  // namespace

void RestoranRemote::_rs_sync_floor(const Records& tables) {
    bool changed = false;
    {
        std::lock_guard hold(_rs_lock);
        changed = lo_sync_floor(_rs["orders"], tables, rs_term());
    }
    if (changed) _rs_save();
}

Records RestoranRemote::rs_floor(const Record& hall_id) {
    const Record args = hall_id.is_null() ? Record::array() : Record::array({hall_id});
    // The server's floor, remembered under its arguments (replaced only when it differs).
    const auto from_server = [&] {
        const Record answer = call_within("rs_floor", args, Record::object(), FLOOR_READ_S);
        set_cached_read("rs_floor", args, answer);
        return rows_of(answer);
    };
    // Only a floor the server gave just now may remove local copies: a remembered one may
    // predate an order this terminal opened since.
    if (!_rs_queue_mode()) {
        try {
            Records rows = from_server();
            _rs_sync_floor(rows);
            return rows;
        } catch (const ServerUnavailable&) {
            // Laid over below, from what this terminal remembers.
        }
    }
    Records rows;
    try {
        rows = from_server();
    } catch (const ServerUnavailable&) {
        rows = remembered_floor(*this, args, hall_id);
    }
    Record orders;
    {
        std::lock_guard hold(_rs_lock);
        orders = _rs["orders"];
    }
    return lo_overlay(rows, orders);
}

}  // namespace varokan::net
