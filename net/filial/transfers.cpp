/*
 * Moves goods between branches: the sender books an outgoing document and announces it through the
 * relay, and the receiver checks the tag and books it in or rejects it. The work is split into
 * prepare and finish steps around a network step that needs no store; the transfer_ functions for
 * sending, accepting and rejecting run the steps in one go. The ref ties together the local
 * document, the relay's entry and the tags. Booking comes before the network, so the finish step
 * has to settle a failed request: queue it for the sync cycle, cancel the document or throw.
 */
#include "net/filial/transfers.h"

#include <stdexcept>

#include "net/filial/branch_config.h"
#include "net/filial/key_agreement.h"
#include "net/filial/relay_client.h"
#include "net/filial/sync_cycle.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/stock_transfers.h"
#include "store/store_interface.h"

namespace varokan::filial {
namespace {

constexpr const char* TRANSFER_KIND = "tr";
constexpr const char* STATUS_KIND = "trset";

bool ok(const Record& r) { return member(r, "ok") == true; }

// The text under the tag is an array in fixed order: from, to, ref, lines, doc_no, note, user.
// Both sides must build it identically, so a change in order or content makes existing tags fail.
// The status is not in it, since it changes later and has a tag of its own. The sender is a
// separate argument because the data built in send_prepare has no "from" field.
std::string transfer_body(const std::string& from_bid, const Record& t) {
    return json_text(Record::array({from_bid, field(t, "to"), field(t, "ref"), member(t, "lines"),
                                    field(t, "doc_no"), field(t, "note"), field(t, "user")}));
}

// The relay's answer leaves the fate of the request open: it may have been stored.
bool uncertain(const Record& r) {
    const std::string e = field(r, "error");
    return e == "net" || e == "server";
}

// Returns empty text when the document was cancelled, otherwise the reason. The store can refuse
// by returning a text or by throwing, and both end up here as a string.
std::string cancel_refusal(StoreInterface& st, const Record& doc_id, const std::string& user) {
    try {
        const Record said = st.cancel_stock_doc(doc_id, user);
        return said.is_null() ? "" : text_of(said);
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

// Accepts exactly twelve characters from 0-9 and a-f; capitals and the empty string fail.
bool valid_ref(const std::string& ref) {
    if (ref.size() != 12) return false;
    for (char ch : ref)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) return false;
    return true;
}

std::string transfer_tag(const std::string& network_key, const std::string& from_bid, const Record& t) {
    return message_tag(network_key, TRANSFER_KIND, transfer_body(from_bid, t));
}

// by_bid is the branch that sets the status, which for accepting and rejecting is the receiver.
std::string status_tag(const std::string& network_key, const std::string& ref,
                       const std::string& status, const std::string& by_bid) {
    return message_tag(network_key, STATUS_KIND, json_text(Record::array({ref, status, by_bid})));
}

// The form of the ref is checked first, because it is later used to look up local documents. The
// sender's bid is taken from the record itself, so a changed "from" no longer fits the tag.
bool transfer_proven(const std::string& network_key, const Record& t) {
    return valid_ref(field(t, "ref")) &&
           tag_matches(network_key, TRANSFER_KIND, transfer_body(field(t, "from"), t), member(t, "sig"));
}

// Rebuilds the status text with the transfer's "to" as signer, so a rejection signed for another
// branch does not match.
bool status_proven(const std::string& network_key, const Record& t) {
    const std::string body =
        json_text(Record::array({field(t, "ref"), field(t, "status"), field(t, "to")}));
    return tag_matches(network_key, STATUS_KIND, body, member(t, "set_sig"));
}

// The outgoing document is found by the ref marker in its note. The first by rowid is taken; a
// malformed ref or no match gives two nulls.
std::pair<Record, Record> _out_doc(DataStore& st, const std::string& ref) {
    if (!valid_ref(ref)) return {Record(), Record()};
    // instr: the marker as it stands, with no pattern characters of any kind.
    const Record row = st.conn().query_one(
        "SELECT id, status FROM stock_docs WHERE kind = 'transfer_out' AND instr(note, ?) > 0 "
        "ORDER BY rowid LIMIT 1",
        {ref_marker(ref)});
    if (row.is_null()) return {Record(), Record()};
    return {member(row, "id"), member(row, "status")};
}

std::pair<Record, Record> send_prepare(StoreInterface& st, const std::string& to_bid,
                                       const std::string& to_name, const Record& items,
                                       const std::string& note, const std::string& user,
                                       const std::string& username) {
    const Record c = cfg(st);
    // Checked before booking, so a shop outside the network gets no document.
    if (!linked(c)) throw std::runtime_error("Bu mağaza filial şəbəkəsində deyil");
    const std::string ref = random_hex(6);
    // The document is booked first, and the lines and number sent are those of the booked document
    // rather than the caller's items.
    Record doc = st.transfer_out(items, to_name, ref, "", note, user, username);
    Record d{{"to", to_bid}, {"ref", ref}, {"lines", member(doc, "lines")}, {"doc_no", member(doc, "doc_no")},
             {"note", note}, {"user", user}};
    // Tagged once all the other fields are in place, since the tag covers them.
    d["sig"] = transfer_tag(field(c, "key"), field(c, "bid"), d);
    Record fields{{"op", "br_tr_new"}};
    for (const auto& item : d.items()) fields[item.key()] = item.value();
    return {doc, _auth(c, fields)};
}

Record send_net(const Record& payload) { return request(payload); }

// Settles the booked document by the reply. On success or doubt it stands and is returned; on a
// clear refusal it is cancelled and an exception tells the user, so a normal return means that the
// goods have left this stock.
Record send_finish(StoreInterface& st, Record doc, const Record& payload, const Record& reply) {
    if (ok(reply)) return doc;
    if (uncertain(reply)) {
        // The relay may hold it already: the same ref goes again, never a second document.
        Record d = Record::object();
        // The payload also holds the envelope and the op. Just the signed data is queued, and the
        // sync adds a fresh envelope when it delivers. This list must match the fields built in
        // send_prepare, or the repeated transfer would no longer fit its tag.
        for (const char* k : {"to", "ref", "lines", "doc_no", "note", "user", "sig"}) d[k] = member(payload, k);
        _queue(st, "tr_new", d);
        doc["queued"] = true;
        return doc;
    }
    const std::string refusal = cancel_refusal(st, member(doc, "id"), field(payload, "user"));
    // The cancelling failed as well, so the message must say that the document still stands.
    if (!refusal.empty())
        throw std::runtime_error(err_text(reply) + " — göndərmə alınmadı, sənəd ləğv edilə bilmədi: " + refusal);
    throw std::runtime_error(err_text(reply) + " — göndərmə ləğv edildi, stok əvvəlki kimidir.");
}

// The whole send in one call; it blocks while the relay is asked.
Record transfer_send(StoreInterface& st, const std::string& to_bid, const std::string& to_name,
                     const Record& items, const std::string& note, const std::string& user,
                     const std::string& username) {
    auto [doc, payload] = send_prepare(st, to_bid, to_name, items, note, user, username);
    return send_finish(st, doc, payload, send_net(payload));
}

Record accept_prepare(StoreInterface& st, const Record& t, const std::string& from_name,
                      const std::string& user, const std::string& username) {
    const Record c = cfg(st);
    const std::string key = field(c, "key"), ref = field(t, "ref");
    // Both tests come before booking: the tag must fit, and the transfer must be addressed to this
    // branch. A failure here leaves the stock untouched.
    if (!transfer_proven(key, t) || field(t, "to") != field(c, "bid"))
        throw std::runtime_error("Köçürmənin imzası düzgün deyil — qəbul edilmədi");
    const std::string id = st.transfer_in(member(t, "lines"), from_name, ref, field(t, "doc_no"),
                                          field(t, "note"), user, username);
    const Record d{{"ref", ref}, {"status", "accepted"}, {"user", user},
                   {"sig", status_tag(key, ref, "accepted", field(c, "bid"))}};
    Record fields{{"op", "br_tr_set"}};
    for (const auto& item : d.items()) fields[item.key()] = item.value();
    // d is the bare acknowledgement, kept for the queue in case the sending fails; payload is the
    // same data with envelope and op, ready to send.
    return Record{{"id", id}, {"d", d}, {"payload", _auth(c, fields)}};
}

Record status_net(const Record& prepared) { return request(member(prepared, "payload")); }

// Returns the booked document's id whatever the relay answered. Errors other than "net" are not
// queued; if a later pull still shows the transfer as new, sync_finish queues the acknowledgement
// then.
std::string accept_finish(StoreInterface& st, const Record& prepared, const Record& reply) {
    // The goods are booked: an acceptance the relay did not get goes with the next sync.
    if (!ok(reply) && field(reply, "error") == "net") _queue(st, "tr_ack", member(prepared, "d"));
    return field(prepared, "id");
}

std::string transfer_accept(StoreInterface& st, const Record& t, const std::string& from_name,
                            const std::string& user, const std::string& username) {
    const Record prepared = accept_prepare(st, t, from_name, user, username);
    return accept_finish(st, prepared, status_net(prepared));
}

// Changes nothing in the store; it builds the signed rejection, or throws when the ref is
// malformed or the goods are already booked.
Record reject_prepare(StoreInterface& st, const Record& t, const std::string& reason, const std::string& user) {
    const Record c = cfg(st);
    const std::string ref = field(t, "ref");
    if (!valid_ref(ref)) throw std::runtime_error("Köçürmə tapılmadı");
    // Goods booked here (on another computer, or from a list shown before) are delivered: a
    // rejection now would return them to the sender as well.
    if (!st.transfer_booked(ref).is_null())
        throw std::runtime_error("Bu köçürmə artıq qəbul edilib — rədd etmək olmaz");
    return Record{{"payload", _auth(c, Record{{"op", "br_tr_set"}, {"ref", ref}, {"status", "rejected"},
                                              {"reason", reason}, {"user", user},
                                              {"sig", status_tag(field(c, "key"), ref, "rejected",
                                                                 field(c, "bid"))}})}};
}

// Unlike an acceptance, a failed rejection is not queued. Nothing was booked here, so the user
// gets the error and can try again.
void reject_finish(const Record& reply) {
    if (!ok(reply)) throw std::runtime_error(err_text(reply));
}

void transfer_reject(StoreInterface& st, const Record& t, const std::string& reason,
                     const std::string& user) {
    reject_finish(status_net(reject_prepare(st, t, reason, user)));
}

}  // namespace varokan::filial
