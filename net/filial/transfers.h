// Goods sent between the stores of one network. The sender's stock falls at once through a
// transfer-out document; the receiver books a transfer-in document when it accepts; a
// rejection brings the goods back to the sender at its next sync. Both documents carry the
// transfer's ref as "[#ref]" at the end of their note.
//
// What passes through the relay is tagged under the network key: a transfer over its
// sender, receiver, ref and lines, a status change over its ref, status and the branch
// that set it. A store acts only on what its tag proves, so the relay can neither make up
// goods nor fake a rejection that would return goods already delivered.
//
// A send that the relay refused for certain is cancelled at once; one whose fate is unknown
// (the relay unreachable or failing after the request went out) keeps its document and is
// sent again under the same ref by the next sync, so goods never leave twice.
//
// Threads: the window thread (the store, one relay request each).
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
class DataStore;
}  // namespace varokan

namespace varokan::filial {

// Is `ref` a transfer ref as this system makes them: 12 lowercase hexadecimal characters?
bool valid_ref(const std::string& ref);
// The tags of a transfer and of a status change.
std::string transfer_tag(const std::string& network_key, const std::string& from_bid, const Record& t);
std::string status_tag(const std::string& network_key, const std::string& ref,
                       const std::string& status, const std::string& by_bid);
bool transfer_proven(const std::string& network_key, const Record& t);
bool status_proven(const std::string& network_key, const Record& t);

// Returns the outgoing document (`id`, `doc_no`, `lines`, `total`), with `queued` true when
// the relay's answer was not certain and the transfer waits in the queue.
Record transfer_send(StoreInterface& st, const std::string& to_bid, const std::string& to_name,
                     const Record& items, const std::string& note = "", const std::string& user = "",
                     const std::string& username = "");
// The same in three steps, so that a screen sends on a worker: the outgoing document and
// the request (window thread), the request sent (any thread), and the reply worked in
// (window thread: queued when uncertain, cancelled on a definite refusal, which throws).
std::pair<Record, Record> send_prepare(StoreInterface& st, const std::string& to_bid,
                                       const std::string& to_name, const Record& items,
                                       const std::string& note, const std::string& user,
                                       const std::string& username);
Record send_net(const Record& payload);
Record send_finish(StoreInterface& st, Record doc, const Record& payload, const Record& reply);

std::string transfer_accept(StoreInterface& st, const Record& t, const std::string& from_name,
                            const std::string& user = "", const std::string& username = "");
void transfer_reject(StoreInterface& st, const Record& t, const std::string& reason = "",
                     const std::string& user = "");

// Accepting and rejecting in three steps as well, so that a screen asks the relay on a
// worker: the booking (accept) or the checks (reject) and the request on the window thread,
// the request sent (any thread, `status_net`), and the reply worked in on the window thread
// (an acceptance the relay did not get is queued; a rejection it refused throws).
Record accept_prepare(StoreInterface& st, const Record& t, const std::string& from_name,
                      const std::string& user, const std::string& username);
std::string accept_finish(StoreInterface& st, const Record& prepared, const Record& reply);
Record reject_prepare(StoreInterface& st, const Record& t, const std::string& reason, const std::string& user);
void reject_finish(const Record& reply);
Record status_net(const Record& prepared);

// The (id, status) of this store's transfer-out document of `ref`; nulls when there is none
// or `ref` is no transfer ref.
std::pair<Record, Record> _out_doc(DataStore& st, const std::string& ref);

}  // namespace varokan::filial
