// The front-office shift at a terminal: opening and the Z happen on the server only; the
// shift report is the server's while it answers and otherwise a preliminary one built here
// from this terminal's payment journal and its local copies of bills; today's paid bills
// are the server's remembered list with the bills paid here added; and every payment this
// terminal records leaves one entry in its journal.
#include "net/client_store.h"
#include "net/offline_shift.h"
#include "net/terminal/restoran_remote.h"
#include "net/terminal/terminal_shift_figures.h"

namespace varokan::net {

namespace {

constexpr size_t DATE_FORM = 10;

bool no_shift(const Record& shift) {
    return shift.is_null() || (shift.is_object() && shift.empty());
}

}  // namespace

Record RestoranRemote::rs_open_fo_shift(const Record& staff, const Record& opening_cash) {
    Record opened = ForwardingRestoran::rs_open_fo_shift(staff, opening_cash);
    _rs_after_shift();
    return opened;
}

Record RestoranRemote::rs_close_fo_shift(const Record& staff, const Record& counted_cash) {
    Record closed = ForwardingRestoran::rs_close_fo_shift(staff, counted_cash);
    _rs_after_shift();
    return closed;
}

Record RestoranRemote::rs_shift_report(const Record& shift) {
    if (!offline()) {
        try {
            return ForwardingRestoran::rs_shift_report(no_shift(shift) ? Record() : shift);
        } catch (const ServerUnavailable&) {
            // The preliminary report below.
        }
    }
    // The remembered current shift: with none remembered while offline, the read's own
    // refusal reaches the caller.
    const Record of = no_shift(shift) ? rs_fo_shift() : shift;
    if (no_shift(of)) return nullptr;
    Record summary = local_summary(box(), of);
    const Records payments = box().j_shift(text_of(member(of, "id")));
    std::lock_guard<std::recursive_mutex> hold(_rs_lock);
    return preliminary_report(std::move(summary), payments, _rs["orders"], of);
}

Records RestoranRemote::rs_today_paid() {
    Records listed;
    try {
        const Records remembered = ForwardingRestoran::rs_today_paid();
        listed = remembered;
    } catch (const ServerUnavailable&) {
        // Offline with nothing remembered: only the bills paid here.
    }
    const std::string today = _now().substr(0, DATE_FORM);
    Records own;
    {
        std::lock_guard<std::recursive_mutex> hold(_rs_lock);
        for (const auto& [oid, order] : _rs["orders"].items()) {
            (void)oid;
            if (text_of(member(order, "status")) == "paid" &&
                text_of(member(order, "closed_at")).rfind(today, 0) == 0)
                own.push_back(_lo_view(order));
        }
    }
    return merged_today_paid(std::move(listed), own);
}

void RestoranRemote::_rs_journal(const Record& o) {
    try {
        box().j_put(rs_journal_entry(o, _now()));
    } catch (const std::exception&) {
        // A payment is never refused for its journal entry: the money is taken.
    }
}

}  // namespace varokan::net
