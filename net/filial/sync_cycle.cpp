/*
 * Runs a sync cycle between the local store and the relay, passing plain records from stage to
 * stage. The prepared job carries the configuration, the summary, the catalogue changes and a copy
 * of the queue, so the network stage needs no store. That stage returns the pull reply with its
 * own results added, and the finishing stage needs both this reply and the same job to work out
 * what is still owed. State is saved after the relay has answered: a cycle that fails on the way
 * leaves the queue, snapshot and configuration as they were, and the next one repeats the work.
 */
#include "net/filial/sync_cycle.h"

#include <algorithm>

#include "net/filial/branch_config.h"
#include "net/filial/catalogue_changes.h"
#include "net/filial/day_summary.h"
#include "net/filial/relay_client.h"
#include "net/filial/transfers.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/store_interface.h"

namespace varokan::filial {
namespace {

// Just the JSON boolean true counts as success; a missing value, 1 or "true" does not.
bool ok(const Record& r) { return member(r, "ok") == true; }

Record list_or_empty(const Record& v) { return v.is_array() ? v : Record::array(); }

// What became of one queued request.
enum class Delivery { Done, Keep, Refused };

// An unknown fate: the request may have reached the relay, or may not.
bool uncertain(const Record& r) {
    const std::string e = field(r, "error");
    return e == "net" || e == "server";
}

// Sends one queue entry under the current envelope and decides its fate. The stored data, with its
// ref and tag, is repeated unchanged.
Delivery deliver(const Record& c, const Record& entry) {
    const std::string kind = field(entry, "k");
    const Record& d = member(entry, "d");
    if (kind == "tr_ack") {
        Record fields{{"op", "br_tr_set"}};
        for (const auto& item : d.items()) fields[item.key()] = item.value();
        const Record r = request(_auth(c, fields));
        // An acknowledgement is kept just for "net". After another answer, even an error, it
        // leaves the queue; sync_finish queues a new one if the pull still shows the transfer as
        // new.
        return !ok(r) && field(r, "error") == "net" ? Delivery::Keep : Delivery::Done;
    }
    if (kind == "tr_new") {
        Record fields{{"op", "br_tr_new"}};
        for (const auto& item : d.items()) fields[item.key()] = item.value();
        const Record r = request(_auth(c, fields));
        if (ok(r)) return Delivery::Done;
        // Refused means the relay gave a definite no, such as "branch", and leads sync_net to
        // report the ref so that the local document can be cancelled. "net" and "server" prove
        // nothing, so the entry stays.
        return uncertain(r) ? Delivery::Keep : Delivery::Refused;
    }
    // An entry of an unknown kind is reported as done and so leaves the queue.
    return Delivery::Done;
}

void write_queue(StoreInterface& st, const Records& q) {
    st.set_meta(QUEUE_KEY, json_text(Record(q)));
}

// The outgoing document of `ref` cancelled when it is still completed; failures wait for
// the next cycle.
void cancel_out_doc(DataStore& ds, const std::string& ref, const std::string& by_user) {
    // The status test makes repeated calls harmless: once the document is no longer completed,
    // nothing is done.
    const auto [id, status] = _out_doc(ds, ref);
    if (id.is_null() || text_of(status) != "completed") return;
    try {
        ds.cancel_stock_doc(id, by_user);
    } catch (const std::exception&) {
    }
}

// cat_seq is the point from which the next pull asks for changes. A receiving branch takes the
// reply's cat_seq or keeps its own: stored 40 with none in the reply stays 40. A branch that does
// not receive jumps to cat_last, or to 0 without one.
Record new_config_fields(Record c, const Record& p) {
    if (truth_of(member(c, "recv_cat")))
        c["cat_seq"] = member(p, "cat_seq").is_number() ? member(p, "cat_seq")
                                                        : Record(number_of(member(c, "cat_seq"), 0));
    else
        c["cat_seq"] = member(p, "cat_last").is_number() ? member(p, "cat_last") : Record(0);
    if (given(member(p, "main"))) c["main"] = member(p, "main");
    c["names"] = member(p, "names").is_object() ? member(p, "names") : Record::object();
    c["last_sync"] = iso_seconds(now());
    return c;
}

}  // namespace

Records read_queue(StoreInterface& st) {
    const Record q = meta_json(st, QUEUE_KEY, Record::array());
    return q.is_array() ? Records(q.begin(), q.end()) : Records{};
}

void _queue(StoreInterface& st, const std::string& kind, const Record& data) {
    Records q = read_queue(st);
    q.push_back(Record{{"k", kind}, {"d", data}});
    // The oldest entries go first: with 201 queued, the first is erased and 200 stay.
    if (q.size() > QUEUE_KEEP) q.erase(q.begin(), q.end() - static_cast<std::ptrdiff_t>(QUEUE_KEEP));
    write_queue(st, q);
}

// Delivers the queue outside the staged cycle, on the calling thread, then stores the entries
// whose delivery ended in Keep.
void _flush_queue(StoreInterface& st, const Record& c) {
    Records kept;
    for (const Record& e : read_queue(st)) {
        const std::string kind = field(e, "k");
        if (kind != "tr_ack" && kind != "tr_new") continue;
        if (deliver(c, e) == Delivery::Keep) kept.push_back(e);
    }
    write_queue(st, kept);
}

std::optional<Record> sync_prepare(StoreInterface& st) {
    const Record c = cfg(st);
    DataStore* ds = local_store(st);
    if (!linked(c) || !ds) return std::nullopt;
    // snap stays null for a branch that does not send its catalogue, which tells sync_finish to
    // leave the stored snapshot alone.
    Record job{{"c", c}, {"summary", summary(*ds)}, {"items", Record::array()}, {"snap", nullptr}};
    if (truth_of(member(c, "send_cat"))) {
        auto [items, snap] = cat_changes(st);
        job["items"] = Record(items);
        job["snap"] = snap;
    }
    job["queue"] = Record(read_queue(st));
    return job;
}

Record sync_net(const Record& prep) {
    const Record& c = member(prep, "c");
    const Record pushed = request(_auth(c, Record{{"op", "br_push"}, {"summary", member(prep, "summary")}}));
    // Nothing else has been sent yet, and sync_finish passes a failed reply straight back, so the
    // stored queue stays whole.
    if (!ok(pushed)) return pushed;
    Record left = Record::array(), refused = Record::array();
    for (const Record& e : list_or_empty(member(prep, "queue"))) {
        const Delivery d = deliver(c, e);
        if (d == Delivery::Keep) left.push_back(e);
        if (d == Delivery::Refused) refused.push_back(field(member(e, "d"), "ref"));
    }
    bool cat_ok = true;
    const Record items = list_or_empty(member(prep, "items"));
    // 1200 items go as 500, 500 and 200. The first failed batch stops the loop, and cat_ok then
    // holds back the snapshot.
    for (size_t at = 0; at < items.size() && cat_ok; at += CAT_BATCH) {
        Record batch = Record::array();
        for (size_t i = at; i < std::min(items.size(), at + CAT_BATCH); ++i) batch.push_back(items[i]);
        cat_ok = ok(request(_auth(c, Record{{"op", "br_cat_put"}, {"items", batch}})));
    }
    Record pulled = request(_auth(
        c, Record{{"op", "br_pull"}, {"cat_since", number_of(member(c, "cat_seq"), 0)}, {"tr_since", 0}}));
    // Deliveries made above are not recorded in this case: the stored queue still has them and
    // they are sent again next cycle.
    if (!ok(pulled)) return pulled;
    // Set after the pull, so these results replace anything the relay sent under the same names.
    pulled["cat_ok"] = cat_ok;
    pulled["queue_left"] = left;
    pulled["tr_refused"] = refused;
    return pulled;
}

Record sync_finish(StoreInterface& st, const Record& prep, const Record& p, const std::string& user) {
    if (!ok(p)) return p;
    // The queue as the network stage left it, and what was queued here meanwhile.
    Records queue;
    // Entries from the job are settled by queue_left; those stored since are added behind. With A
    // and B in the job, B left over and A, B, C stored now, the new queue is B, C.
    for (const Record& e : list_or_empty(member(p, "queue_left"))) queue.push_back(e);
    const Record& before = list_or_empty(member(prep, "queue"));
    for (const Record& e : read_queue(st))
        if (std::find(before.begin(), before.end(), e) == before.end()) queue.push_back(e);
    write_queue(st, queue);
    // Saved just when the whole catalogue went out; otherwise the next cycle compares with the old
    // snapshot.
    if (!member(prep, "snap").is_null() && member(p, "cat_ok") == true)
        st.set_meta(CAT_SNAP_KEY, text_of(member(prep, "snap")));

    // Read again because the configuration may have changed during the network stage; without a
    // gid the pull is not applied.
    Record c = cfg(st);
    if (!given(member(c, "gid"))) return error_reply("off");
    DataStore* ds = local_store(st);
    if (!ds) return error_reply("off");
    const std::string key = field(c, "key"), bid = field(c, "bid");
    CatApplied applied;
    const Record cat = list_or_empty(member(p, "cat"));
    if (truth_of(member(c, "recv_cat")) && !cat.empty())
        applied = cat_apply(*ds, Records(cat.begin(), cat.end()), key);
    // Saved after the catalogue is applied: if that throws, cat_seq has not moved and the same
    // changes are asked for again.
    save_cfg(st, new_config_fields(c, p));

    const std::string who = user.empty() ? "Filial" : user;
    for (const Record& ref : list_or_empty(member(p, "tr_refused")))
        cancel_out_doc(*ds, text_of(ref), who + " (relay köçürməni qəbul etmədi)");

    Record incoming = Record::array(), transfers = Record::array();
    long long dropped = 0;
    for (const Record& t : list_or_empty(member(p, "tr"))) {
        // A transfer without a valid tag is counted and goes no further, so the branches below
        // work on proven ones.
        if (!t.is_object() || !transfer_proven(key, t)) {
            ++dropped;
            continue;
        }
        transfers.push_back(t);
        const std::string ref = field(t, "ref"), status = field(t, "status");
        if (field(t, "to") == bid && status == "new") {
            // Already booked here while the relay still says new: the acknowledgement is owed
            // again. It must be queued after the write_queue above, which would overwrite it.
            if (!ds->_transfer_exists(ref).is_null())
                _queue(st, "tr_ack",
                       Record{{"ref", ref}, {"status", "accepted"}, {"user", who},
                              {"sig", status_tag(key, ref, "accepted", bid)}});
            else
                incoming.push_back(t);
        } else if (field(t, "from") == bid && status == "rejected" && status_proven(key, t)) {
            cancel_out_doc(*ds, ref, who + " (filial rədd etdi)");
        }
    }
    return Record{{"ok", true},
                  {"incoming", incoming},
                  {"names", member(p, "names").is_object() ? member(p, "names") : Record::object()},
                  {"applied", Record::array({applied.updated, applied.created})},
                  {"transfers", transfers},
                  {"dropped", dropped + applied.dropped}};
}

// Runs all three stages on the calling thread, which therefore waits for the network.
Record sync(StoreInterface& st, const std::string& user) {
    const std::optional<Record> prep = sync_prepare(st);
    if (!prep) return error_reply("off");
    return sync_finish(st, *prep, sync_net(*prep), user);
}

}  // namespace varokan::filial
