// Handing a posted transfer-out document's goods to the receiving shop, and deciding what
// becomes of the sender's document when the calls fail. The receiving shop books a
// reference once, so a call is simply repeated; when every call failed, the sender asks
// whether the reference was booked after all (a reply may have been lost after the booking)
// and cancels its own document only on a definite no. When even that question gets no
// answer the document stays: goods shown as sent can be checked and cancelled by hand,
// while goods cancelled here and booked there would be counted in both shops.
//
// Threads: any thread; it keeps nothing and calls only the peer it is given. The transfer
// screen runs it on a worker over the other shop's store, so the window thread never waits for
// that shop.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

class StoreInterface;

// The receiving shop as the sender reaches it: its store over the LAN, or a store on this
// computer. Its calls may throw (a lost connection, a refusal).
class TransferPeer {
  public:
    virtual ~TransferPeer() = default;
    virtual std::string transfer_in(const Record& lines, const Record& from_store,
                                    const Record& ref, const Record& doc_no, const Record& note,
                                    const Record& user, const Record& username) = 0;
    // The id of the transfer-in booked under `ref`, or null for a definite no.
    virtual Record transfer_booked(const Record& ref) = 0;
};

// A peer over any store: the receiving shop's remote store, or a local one.
class StorePeer : public TransferPeer {
  public:
    explicit StorePeer(StoreInterface& store) : store_(store) {}
    std::string transfer_in(const Record& lines, const Record& from_store, const Record& ref,
                            const Record& doc_no, const Record& note, const Record& user,
                            const Record& username) override;
    Record transfer_booked(const Record& ref) override;

  private:
    StoreInterface& store_;
};

// What the sender hands over: the result of its `transfer_out` and the document's head.
struct TransferDelivery {
    Record sent;  // {id, doc_no, lines, total} as transfer_out gave them
    std::string from_store, ref, note, user, username;
};

enum class DeliveryState {
    Booked,     // the receiving shop holds the transfer-in `doc_id`
    NotBooked,  // definitely not booked: the sender cancels its document
    Unknown,    // no answer: the sender keeps its document and tells the user
};

struct DeliveryResult {
    DeliveryState state = DeliveryState::Unknown;
    std::string doc_id;  // the receiving shop's document when booked
    std::string error;   // the last failure's text, for the user
};

// Calls `transfer_in` up to `tries` times (a refusal of the receiver is not repeated), then,
// when none answered, asks `transfer_booked`. Touches only the peer: it may run off the
// window thread when the peer is a remote store with a time limit of its own.
DeliveryResult deliver_transfer(TransferPeer& peer, const TransferDelivery& d, int tries = 2);

}  // namespace varokan
