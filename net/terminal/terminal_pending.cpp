// Operations of the terminal store that still only forward to the server, as every
// restaurant operation did before the terminal had its own; each moves to a file of its own
// as it gets its terminal behaviour.
#include "net/terminal/restoran_remote.h"

#include "store/errors.h"

namespace varokan::net {

// --- payment, shift and reports ------------------------------------------------------------

Record RestoranRemote::rs_pay(const std::string& oid, const Record& staff, const Record& method,
                              const Record& cash_part, const Record& card_part, const Record& given,
                              const Record& sale_id, const Record& at, const Record& shift_id,
                              bool offline, const Record& charged) {
    return ForwardingRestoran::rs_pay(oid, staff, method, cash_part, card_part, given, sale_id, at,
                                      shift_id, offline, charged);
}

void RestoranRemote::_rs_journal(const Record&) {}

Record RestoranRemote::rs_open_fo_shift(const Record& staff, const Record& opening_cash) {
    return ForwardingRestoran::rs_open_fo_shift(staff, opening_cash);
}

Record RestoranRemote::rs_close_fo_shift(const Record& staff, const Record& counted_cash) {
    return ForwardingRestoran::rs_close_fo_shift(staff, counted_cash);
}

Record RestoranRemote::rs_shift_report(const Record& shift) {
    return ForwardingRestoran::rs_shift_report(shift);
}

Records RestoranRemote::rs_today_paid() { return ForwardingRestoran::rs_today_paid(); }

}  // namespace varokan::net
