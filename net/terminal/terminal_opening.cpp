// Opening a table's bill at a terminal: on the server when it answers; otherwise a local
// bill with an id, time and number made here (901, 902, … each day), queued so that the
// server opens the same bill under the same id when the queue is sent.
#include <mutex>

#include "net/client_link.h"
#include "net/terminal/local_copies.h"
#include "net/terminal/restoran_remote.h"
#include "net/terminal/terminal_line_rules.h"
#include "net/terminal/terminal_queued_change.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"

namespace varokan::net {

namespace {

const Record* first_with_id(const Records& rows, const std::string& id) {
    for (const Record& r : rows)
        if (text_of(member(r, "id")) == id) return &r;
    return nullptr;
}

// The table's open local bill when it is this terminal's own; another terminal's is refused.
std::optional<std::string> own_open_bill_of(RestoranRemote& rs, const std::string& table_id) {
    std::lock_guard<std::recursive_mutex> hold(rs._rs_lock);
    for (const auto& [id, order] : rs._rs["orders"].items()) {
        if (text_of(member(order, "table_id")) != table_id || !lo_open(order)) continue;
        if (!truth_of(member(order, "mine"))) throw ValidationError(RS_TABLE_ELSEWHERE);
        return id;
    }
    return std::nullopt;
}

// The table's tile of the floor this terminal shows (its table record when the floor lacks
// it). A bill the floor shows on it that this terminal may not change is refused.
Record free_tile(RestoranRemote& rs, const std::string& table_id) {
    // The read cache's own refusal reaches the caller when it holds no table list at all.
    const Records tables = rs.rs_tables(nullptr);
    const Record* table = first_with_id(tables, table_id);
    if (!table) throw ValidationError(RS_TABLE_NOT_KEPT);
    const Records floor = rs.rs_floor(member(*table, "hall_id"));
    const Record* tile = first_with_id(floor, table_id);
    if (!tile) return *table;
    const Record& shown = member(*tile, "order");
    if (shown.is_object() && !shown.empty()) {
        std::lock_guard<std::recursive_mutex> hold(rs._rs_lock);
        const bool held = rs._rs["orders"].contains(text_of(member(shown, "id")));
        if (truth_of(member(shown, "ro")) || !held) throw ValidationError(RS_TABLE_ELSEWHERE);
    }
    return *tile;
}

// The service percent of the kept restaurant settings; 0 when none are kept.
double kept_service_pct(RestoranRemote& rs) {
    try {
        return number_of(member(rs.rs_settings(), "service_pct"), 0.0);
    } catch (const ServerUnavailable&) {
        return 0.0;
    }
}

}  // namespace

int64_t RestoranRemote::_rs_number() {
    // The background threads save `_rs` whole: the counter changes under the same lock.
    std::lock_guard<std::recursive_mutex> hold(_rs_lock);
    return rs_next_offline_number(_rs["num"], iso_date(now()));
}

std::string RestoranRemote::rs_open_order(const std::string& table_id, const Record& staff,
                                          const Record& guests, const Record&, const Record&,
                                          const Record&, const Record&) {
    const Record args = Record::array({table_id, staff, guests});
    if (RsAttempt online = _rs_try("rs_open_order", args); online.sent) return text_of(online.result);
    if (std::optional<std::string> own = own_open_bill_of(*this, table_id)) return *own;
    const Record tile = free_tile(*this, table_id);
    OfflineOpening o;
    o.service_pct = kept_service_pct(*this);
    o.id = uid();
    o.opened_at = _now();
    o.term = rs_term();
    rs_change_and_queue(*this, o.id, [&](Record& orders) {
        o.number = _rs_number();
        orders[o.id] = rs_offline_order(o, table_id, tile, staff, guests);
        return QueuedWrite{"rs_open_order", args,
                           Record{{"oid", o.id}, {"at", o.opened_at}, {"number", o.number},
                                  {"service_pct", o.service_pct}}};
    });
    return o.id;
}

}  // namespace varokan::net
