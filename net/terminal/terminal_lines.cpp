// A bill's lines at a terminal: quantity and note of an unsent line, voids and sending to
// the preparation stations. Each goes to the server first; when it cannot (offline, or
// earlier writes still queued), the store's rules are applied to this terminal's own open
// copy of the bill and the write is queued with the ids and time made here, so that the
// server, which ignores a repeat, records it once.
#include <mutex>

#include "net/client_link.h"
#include "net/terminal/restoran_remote.h"
#include "net/terminal/terminal_line_rules.h"
#include "net/terminal/terminal_queued_change.h"
#include "restaurant/store/order_rows.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/editions.h"
#include "store/errors.h"

namespace varokan::net {

namespace {

// The staff session a line write acts under, when the caller gave one.
Record staff_kwargs(const Record& staff) {
    return staff.is_null() ? Record::object() : Record{{"staff", staff}};
}

// The named arguments of a queued line write: its session and the time it was made here.
Record line_kwargs(const std::string& at, const Record& staff) {
    Record kw = staff_kwargs(staff);
    kw["at"] = at;
    return kw;
}

std::string given_or(const Record& v, const std::string& made) {
    return restaurant::is_given(v) ? text_of(v) : made;
}

// After a write the server took, this terminal's copy of the line's bill is read again.
void refresh_bill_of_line(RestoranRemote& rs, const Record& item_id) {
    if (std::optional<std::string> oid = rs._rs_oid_of_item(text_of(item_id))) rs._rs_refresh(*oid);
}

}  // namespace

void RestoranRemote::rs_set_item_qty(const Record& item_id, const Record& qty, const Record& at,
                                     const Record& staff) {
    if (_rs_try("rs_set_item_qty", Record::array({item_id, qty}), staff_kwargs(staff)).sent)
        return refresh_bill_of_line(*this, item_id);
    const double q = rs_line_qty(qty);
    const std::string when = given_or(at, _now());
    std::lock_guard<std::recursive_mutex> hold(_rs_lock);
    const std::string oid = text_of(_lo_item(text_of(item_id)).order["id"]);
    rs_change_and_queue(*this, oid, [&](Record&) {
        RsLocalLine held = _lo_item(text_of(item_id));
        rs_local_set_qty(held.order, rs_line_index(held.order, text_of(item_id)), q);
        return QueuedWrite{"rs_set_item_qty", Record::array({item_id, q}), line_kwargs(when, staff)};
    });
}

void RestoranRemote::rs_set_item_note(const Record& item_id, const Record& note, const Record& at,
                                      const Record& staff) {
    if (_rs_try("rs_set_item_note", Record::array({item_id, note}), staff_kwargs(staff)).sent)
        return refresh_bill_of_line(*this, item_id);
    const std::string when = given_or(at, _now());
    std::lock_guard<std::recursive_mutex> hold(_rs_lock);
    const std::string oid = text_of(_lo_item(text_of(item_id)).order["id"]);
    rs_change_and_queue(*this, oid, [&](Record&) {
        rs_local_set_note(_lo_item(text_of(item_id)).line, note);
        // The server trims and cuts the caller's text the same way when it replays it.
        return QueuedWrite{"rs_set_item_note", Record::array({item_id, note}),
                           line_kwargs(when, staff)};
    });
}

std::string RestoranRemote::rs_void_item(const Record& item_id, const Record& qty,
                                         const Record& reason, const Record& staff,
                                         const Record& void_uid, const Record& at) {
    // The same void id and time go to the server now or from the queue later.
    const Record kwargs{{"void_uid", given_or(void_uid, uid())}, {"at", given_or(at, _now())}};
    const Record args = Record::array({item_id, qty, reason, staff});
    if (RsAttempt online = _rs_try("rs_void_item", args, kwargs); online.sent) {
        refresh_bill_of_line(*this, item_id);
        return text_of(online.result);
    }
    // As on the server: a void is a manager's, and a line voided already stays as it is.
    if (!restaurant::RestoranStore::rs_can(
            staff, restaurant::staff_action_name(restaurant::StaffAction::Void)))
        throw PermissionError(RS_NO_VOID_RIGHT);
    std::lock_guard<std::recursive_mutex> hold(_rs_lock);
    RsLocalLine found = _lo_item(text_of(item_id));
    if (truth_of(member(found.line, "void"))) return text_of(found.line["id"]);
    LocalVoid v = rs_checked_void(found.line, qty, reason);
    v.by = text_of(member(staff, "name"));
    v.at = text_of(kwargs["at"]);
    v.void_id = text_of(kwargs["void_uid"]);
    const std::string oid = text_of(found.order["id"]);
    rs_change_and_queue(*this, oid, [&](Record&) {
        RsLocalLine held = _lo_item(text_of(item_id));
        rs_local_void(held.order, rs_line_index(held.order, text_of(item_id)), v);
        const Record queued = Record::array({item_id, v.qty, trim(text_of(reason)), staff});
        return QueuedWrite{"rs_void_item", queued, kwargs};
    });
    return v.void_id;
}

Record RestoranRemote::rs_send(const std::string& oid, const Record& staff, const Record&,
                               const Record& at) {
    const std::string sent_at = given_or(at, _now());
    const Record args = Record::array({oid, staff});
    if (RsAttempt online = _rs_try("rs_send", args, Record{{"at", sent_at}}); online.sent) {
        _rs_refresh(oid);
        return online.result;
    }
    Records sent;
    rs_change_and_queue(*this, oid, [&](Record&) {
        sent = rs_local_send(_lo(oid), sent_at);
        if (sent.empty()) return QueuedWrite{};
        Record ids = Record::array();
        for (const Record& line : sent) ids.push_back(line["id"]);
        // The server marks only these lines when it replays the send, with this time.
        return QueuedWrite{"rs_send", args, Record{{"item_uids", ids}, {"at", sent_at}}};
    });
    if (sent.empty()) return Record::object();
    // A map never kept here stands for the one station "kitchen": the tickets print at once.
    Record stations;
    try {
        stations = rs_station_map();
    } catch (const ServerUnavailable&) {
        stations = Record::object();
    }
    return rs_station_tickets(sent, stations);
}

}  // namespace varokan::net
