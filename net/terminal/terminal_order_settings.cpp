// The order-level operations of a terminal: guests, note, discount and the bill-printed
// mark, closing an order without live lines, taking and releasing this terminal's lock, and
// joining a table's orders. Each goes to the server first. Without it, the settings and the
// closing are checked by the server's rules against the local copy, applied there and
// queued; a lock and a join are answered from the local copies alone and queue nothing.
#include <cmath>

#include "net/terminal/local_copies.h"
#include "net/terminal/restoran_remote.h"
#include "restaurant/store/percents.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

constexpr int64_t MAX_GUESTS = 500;
constexpr size_t NOTE_CHARS = 200;
constexpr double UNLOCK_S = 3;

// Guests as the server takes them: a number cut towards zero, or a text of a whole number.
int64_t checked_guests(const Record& v) {
    std::optional<double> n;
    if (v.is_number()) {
        n = std::trunc(v.get<double>());
    } else if (v.is_string()) {
        n = restaurant::decimal_number(v.get<std::string>());
        if (n && *n != std::trunc(*n)) n.reset();
    }
    if (!n) throw ValidationError("Qonaq sayı tam ədəd olmalıdır");
    if (*n < 1 || *n > MAX_GUESTS) throw ValidationError("Qonaq sayı düzgün deyil");
    return static_cast<int64_t>(*n);
}

double checked_discount(const Record& v) {
    const bool blank = v.is_string() && trim(v.get<std::string>()).empty();
    return restaurant::checked_percent(blank ? Record(0) : v, 0, 100, "Endirim rəqəm olmalıdır",
                                       "Endirim 0 ilə 100% arasında olmalıdır");
}

bool has_live_line(const Record& o) {
    for (const Record& line : member(o, "items"))
        if (!truth_of(member(line, "void"))) return true;
    return false;
}

}  // namespace

void RestoranRemote::rs_set_order(const std::string& oid, const Record& guests, const Record& note,
                                  const Record& discount_pct, const Record& bill_printed,
                                  const Record& at, const Record& staff) {
    Record fields{{"guests", guests},
                  {"note", note},
                  {"discount_pct", discount_pct},
                  {"bill_printed", bill_printed},
                  {"staff", staff}};
    if (!at.is_null()) fields["at"] = at;
    if (_rs_try("rs_set_order", Record::array({oid}), fields).sent) {
        _rs_refresh(oid);
        return;
    }
    std::lock_guard hold(_rs_lock);
    Record& held = _lo(oid);
    // Every given field is checked before any is stored: a refused change leaves the copy
    // as it was.
    Record changed = held;
    if (!guests.is_null()) changed["guests"] = checked_guests(guests);
    if (!note.is_null()) changed["note"] = cut_chars(trim(text_of(note)), NOTE_CHARS);
    if (!discount_pct.is_null()) {
        // The right is the acting member's, as the server will check it on the replay.
        const Record fo = cached_read("rs_fo_settings", Record::array(), Record::object());
        if (!restaurant::RestoranStore::rs_can(
                staff, restaurant::staff_action_name(restaurant::StaffAction::Discount), fo))
            throw PermissionError("Endirim etmək icazəniz yoxdur");
        changed["discount_pct"] = checked_discount(discount_pct);
    }
    if (!bill_printed.is_null()) changed["bill_printed"] = truth_of(bill_printed) ? 1 : 0;
    const Record before = std::exchange(held, std::move(changed));
    if (!fields.contains("at")) fields["at"] = _now();
    try {
        _rs_put("rs_set_order", Record::array({oid}), fields);
    } catch (...) {
        held = before;
        throw;
    }
}

void RestoranRemote::rs_close_empty(const std::string& oid, const Record& staff) {
    const Record args = Record::array({oid, staff});
    if (_rs_try("rs_close_empty", args).sent) {
        {
            std::lock_guard hold(_rs_lock);
            _rs["orders"].erase(oid);
        }
        _rs_save();
        return;
    }
    std::lock_guard hold(_rs_lock);
    Record& held = _lo(oid);
    if (has_live_line(held)) throw ValidationError("Hesabda məhsul var");
    const Record before = held;
    // Voided lines keep the order as a voided bill; an order that never had a line goes.
    if (member(held, "items").empty()) {
        _rs["orders"].erase(oid);
    } else {
        held["status"] = "void";
        held["closed_at"] = _now();
        held["closed_by"] = member(staff, "name");
    }
    try {
        _rs_put("rs_close_empty", args, Record::object());
    } catch (...) {
        _rs["orders"][oid] = before;
        throw;
    }
}

Record RestoranRemote::rs_lock_order(const std::string& oid, const std::string& term,
                                     const Record& name, bool force, const Record& staff) {
    const RsAttempt a = _rs_try("rs_lock_order", Record::array({oid, term, name}),
                                Record{{"force", force}, {"staff", staff}});
    if (a.sent) {
        const bool granted = a.result.is_null() || a.result.empty();
        bool marked = false;
        {
            std::lock_guard hold(_rs_lock);
            Record& orders = _rs["orders"];
            if (granted && orders.contains(oid)) {
                orders[oid]["mine"] = true;
                orders[oid]["lock_term"] = term;
                marked = true;
            }
        }
        if (marked) _rs_save();
        return a.result;
    }
    // Offline the lock cannot be taken from anyone: this terminal's own order may be
    // changed, any other only looked at.
    std::lock_guard hold(_rs_lock);
    const Record& held = _lo(oid, false);
    if (truth_of(member(held, "mine"))) return nullptr;
    std::string holder = text_of(member(held, "lock_name"));
    if (holder.empty()) holder = text_of(member(held, "waiter_name"));
    return Record{{"name", holder + " (oflayn — yalnız baxış)"}, {"seconds", 0}};
}

void RestoranRemote::rs_unlock_order(const std::string& oid, const std::string& term) {
    // A release that does not arrive lets the server's lock lapse after its lifetime.
    (void)_rs_try("rs_unlock_order", Record::array({oid, term}), Record::object(), UNLOCK_S);
}

Record RestoranRemote::rs_merge_table(const std::string& table_id, const Record& staff) {
    const RsAttempt a = _rs_try("rs_merge_table", Record::array({table_id}), Record{{"staff", staff}});
    if (a.sent) return a.result;
    // Without the server nothing is joined: the answer is this terminal's own open order
    // of the table.
    std::lock_guard hold(_rs_lock);
    const Record& orders = _rs["orders"];
    for (auto it = orders.begin(); it != orders.end(); ++it) {
        const Record& o = it.value();
        if (text_of(member(o, "table_id")) == table_id && lo_open(o) && truth_of(member(o, "mine")))
            return it.key();
    }
    return nullptr;
}

}  // namespace varokan::net
