// Operations of the terminal store that still only forward to the server, as every
// restaurant operation did before the terminal had its own; each moves to a file of its own
// as it gets its terminal behaviour.
#include "net/terminal/restoran_remote.h"

#include "store/errors.h"

namespace varokan::net {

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
