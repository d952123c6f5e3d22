// Handing a transfer to the receiving shop: repeated calls, then the question whether the
// reference was booked after all.
#include "store/transfer_delivery.h"

#include <exception>

#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan {

std::string StorePeer::transfer_in(const Record& lines, const Record& from_store, const Record& ref,
                                   const Record& doc_no, const Record& note, const Record& user,
                                   const Record& username) {
    return store_.transfer_in(lines, from_store, ref, doc_no, note, user, username);
}

Record StorePeer::transfer_booked(const Record& ref) { return store_.transfer_booked(ref); }

DeliveryResult deliver_transfer(TransferPeer& peer, const TransferDelivery& d, int tries) {
    DeliveryResult out;
    for (int i = 0; i < tries; ++i) {
        try {
            out.doc_id = peer.transfer_in(member(d.sent, "lines"), d.from_store, d.ref,
                                          member(d.sent, "doc_no"), d.note, d.user, d.username);
            out.state = DeliveryState::Booked;
            return out;
        } catch (const ValidationError& e) {
            out.error = e.what();
            break;  // the receiver refused the goods: the same call is refused again
        } catch (const PermissionError& e) {
            out.error = e.what();
            break;
        } catch (const std::exception& e) {
            out.error = e.what();
        }
    }
    try {
        const Record booked = peer.transfer_booked(d.ref);
        out.state = booked.is_null() ? DeliveryState::NotBooked : DeliveryState::Booked;
        out.doc_id = booked.is_null() ? "" : text_of(booked);
    } catch (const std::exception&) {
        out.state = DeliveryState::Unknown;
    }
    return out;
}

}  // namespace varokan
