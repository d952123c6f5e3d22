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

// --- opening orders and their lines --------------------------------------------------------

std::string RestoranRemote::rs_open_order(const std::string& table_id, const Record& staff,
                                          const Record& guests, const Record& oid,
                                          const Record& at, const Record& number,
                                          const Record& service_pct) {
    return ForwardingRestoran::rs_open_order(table_id, staff, guests, oid, at, number, service_pct);
}

int64_t RestoranRemote::_rs_number() { return 0; }

std::string RestoranRemote::rs_add_item(const std::string& oid, const std::string& product_id,
                                        const Record& staff, const Record& qty,
                                        const Record& item_uid, const Record& at,
                                        const Record& price, const Record& name,
                                        const Record& station) {
    return ForwardingRestoran::rs_add_item(oid, product_id, staff, qty, item_uid, at, price, name,
                                           station);
}

void RestoranRemote::rs_set_item_qty(const Record& item_id, const Record& qty, const Record& at,
                                     const Record& staff) {
    ForwardingRestoran::rs_set_item_qty(item_id, qty, at, staff);
}

void RestoranRemote::rs_set_item_note(const Record& item_id, const Record& note, const Record& at,
                                      const Record& staff) {
    ForwardingRestoran::rs_set_item_note(item_id, note, at, staff);
}

std::string RestoranRemote::rs_void_item(const Record& item_id, const Record& qty,
                                         const Record& reason, const Record& staff,
                                         const Record& void_uid, const Record& at) {
    return ForwardingRestoran::rs_void_item(item_id, qty, reason, staff, void_uid, at);
}

Record RestoranRemote::rs_send(const std::string& oid, const Record& staff, const Record& item_uids,
                               const Record& at) {
    return ForwardingRestoran::rs_send(oid, staff, item_uids, at);
}

}  // namespace varokan::net
