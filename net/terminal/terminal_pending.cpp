// Operations of the terminal store that still only forward to the server, as every
// restaurant operation did before the terminal had its own; each moves to a file of its own
// as it gets its terminal behaviour.
#include "net/terminal/restoran_remote.h"

#include "store/errors.h"

namespace varokan::net {

// --- local copies of orders -----------------------------------------------------------------

Record RestoranRemote::_rs_keep(const Record& o) { return o; }

void RestoranRemote::_rs_refresh(const std::string&) {}

Record RestoranRemote::rs_order(const std::string& oid) { return ForwardingRestoran::rs_order(oid); }

Record& RestoranRemote::_lo(const std::string&, bool) {
    throw ValidationError("Oflayn rejim: bu hesabın məlumatı bu kompüterdə yoxdur — serverlə əlaqə lazımdır");
}

RsLocalLine RestoranRemote::_lo_item(const std::string&) {
    throw ValidationError("Oflayn rejim: sətir bu kompüterdə tapılmadı");
}

std::optional<std::string> RestoranRemote::_rs_oid_of_item(const std::string&) { return std::nullopt; }

Record RestoranRemote::_lo_view(const Record& o) { return o; }

void RestoranRemote::_rs_sync_floor(const Records&) {}

Records RestoranRemote::rs_floor(const Record& hall_id) { return ForwardingRestoran::rs_floor(hall_id); }

void RestoranRemote::rs_set_order(const std::string& oid, const Record& guests, const Record& note,
                                  const Record& discount_pct, const Record& bill_printed,
                                  const Record& at, const Record& staff) {
    ForwardingRestoran::rs_set_order(oid, guests, note, discount_pct, bill_printed, at, staff);
}

void RestoranRemote::rs_close_empty(const std::string& oid, const Record& staff) {
    ForwardingRestoran::rs_close_empty(oid, staff);
}

Record RestoranRemote::rs_lock_order(const std::string& oid, const std::string& term,
                                     const Record& name, bool force, const Record& staff) {
    return ForwardingRestoran::rs_lock_order(oid, term, name, force, staff);
}

void RestoranRemote::rs_unlock_order(const std::string& oid, const std::string& term) {
    ForwardingRestoran::rs_unlock_order(oid, term);
}

Record RestoranRemote::rs_merge_table(const std::string& table_id, const Record& staff) {
    return ForwardingRestoran::rs_merge_table(table_id, staff);
}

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
