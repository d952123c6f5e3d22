/*
 * Takes a store into a branch network and lets its centre admit or remove others, by trading
 * records with a relay and keeping the outcome in the store's meta. An operation splits into a
 * request built after the administrator check, its sending, and a finish that writes to the store;
 * the one-call forms run these in turn. A joiner keeps its secrets in the pending record from
 * join_start_step until join_poll saves a configuration or drops the join. The centre keeps one
 * offer per request id from offer_prepare until answer_finish, and answer_prepare needs that offer
 * to approve.
 */
#include "net/filial/membership.h"

#include <stdexcept>

#include "net/filial/branch_config.h"
#include "net/filial/key_agreement.h"
#include "net/filial/relay_client.h"
#include "store/data_store.h"
#include "store/roles.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::filial {
namespace {

// Success means `ok` equals true; the finish steps hand back any other reply before they touch the
// store.
bool ok(const Record& r) { return member(r, "ok") == true; }

// Creating, joining, inviting, answering and removing are an administrator's: the user
// acting on this computer's store is checked here (a LAN till reaches no branch key
// without being one).
void admin_only(StoreInterface& st) {
    if (auto* ds = dynamic_cast<DataStore*>(&st)) check_admin_actor(*ds);
}

Record or_null(const Record& v) { return v.is_null() ? Record() : v; }

// Lets a network code be typed with separators: "12-34 56" becomes "123456". Text without digits
// gives an empty string.
std::string digits_of(const Record& gid) {
    std::string out;
    for (char ch : text_of(gid))
        if (ch >= '0' && ch <= '9') out += ch;
    return out;
}

// Runs before a configuration is built, so a reply lacking a field throws, naming the first one
// missing, instead of being saved half filled.
void require(const Record& r, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (!given(member(r, k))) throw std::runtime_error("Relay cavabı natamamdır: " + std::string(k));
}

Record new_config(const Record& gid, const Record& key, const Record& bid) {
    Record c = Record::object();
    c["gid"] = gid;
    c["key"] = key;
    c["bid"] = bid;
    return c;
}

// Exactly one of `send` and `recv` is true in each caller: the centre sends, a branch receives.
// Both sequence numbers start at 0, so a saved membership begins counting afresh.
void finish_config(Record& c, bool send, bool recv) {
    c["send_cat"] = send;
    c["recv_cat"] = recv;
    c["backup"] = true;
    c["cat_seq"] = 0;
    c["tr_seq"] = 0;
}

// Always gives an object, even when the stored value is of another type, so callers may look up or
// add a request id directly.
Record offers_of(StoreInterface& st) {
    const Record o = meta_json(st, OFFERS_KEY, Record::object());
    return o.is_object() ? o : Record::object();
}

// Rewrites the stored map as a whole, and only when the id was in it.
void drop_offer(StoreInterface& st, const std::string& rid) {
    Record o = offers_of(st);
    if (!o.contains(rid)) return;
    o.erase(rid);
    st.set_meta(OFFERS_KEY, json_text(o));
}

void write_pending(StoreInterface& st, const Record& p) { st.set_meta(JOIN_PENDING_KEY, json_text(p)); }

// The approved join's configuration, once the key has unwrapped under our A and their B.
Record approved_config(const Record& r, const Record& p) {
    require(r, {"B", "ct", "gid", "bid", "did"});
    // A and B are taken from our own pending record, not from the reply. The reply's B has to
    // equal the one kept, because the check digits were shown for that one.
    const std::string a = field(p, "A"), b = field(p, "B");
    if (b.empty() || field(r, "B") != b || !valid_public(b))
        throw std::runtime_error("Mərkəzin cavabı yoxlamadan keçmədi — yeni dəvət kodu istəyin");
    // Raises the centre's B to our exponent; answer_prepare raises our A to the centre's exponent
    // and gets the same number, hence the same wrapping key.
    const std::string s = shared_value(b, field(p, "a"));
    const std::optional<std::string> key = unwrap_key(s, a, b, field(r, "ct"));
    // An empty key is refused like a failed unwrapping, as tag_matches accepts nothing under an
    // empty key.
    if (!key || key->empty())
        throw std::runtime_error("Şəbəkə açarı yoxlamadan keçmədi — yeni dəvət kodu istəyin");
    Record c = new_config(member(r, "gid"), *key, member(r, "bid"));
    c["did"] = member(r, "did");
    // The device key was drawn when the join started and has stayed here since; the relay was sent
    // only its hash.
    c["dkey"] = member(p, "dkey");
    c["main"] = or_null(member(r, "main"));
    c["name"] = or_null(member(r, "net"));
    c["branch"] = or_null(member(p, "name"));
    finish_config(c, false, true);
    return c;
}

// An "offered" reply: keep the centre's value (the first one only), reveal A once.
Record take_offer(StoreInterface& st, Record r, Record p) {
    const std::string b = field(r, "B");
    // The first B seen is binding. If a later reply carries another one, the digits the user
    // compared would no longer describe this exchange, so the join is dropped and a new code is
    // needed.
    if (!valid_public(b) || (given(member(p, "B")) && field(p, "B") != b)) {
        st.set_meta(JOIN_PENDING_KEY, "");
        throw std::runtime_error("Mərkəzin cavabı yoxlamadan keçmədi — yeni dəvət kodu istəyin");
    }
    // Stored at once, so later polls are measured against this value even after a restart.
    if (!given(member(p, "B"))) {
        p["B"] = b;
        write_pending(st, p);
    }
    // Remembers that the relay accepted A, so the next poll does not send it again. After a failed
    // reveal nothing is written and the next poll retries.
    if (member(p, "revealed") != true && member(r, "revealed") == true) {
        p["revealed"] = true;
        write_pending(st, p);
    }
    r["check"] = pending_check(p);
    return r;
}

}  // namespace

namespace {
// Sends and finishes on the calling thread, so it blocks until the relay has answered.
Record run_step(const RelayStep& s) { return s.finish(answer_send(s.request)); }
}  // namespace

RelayStep create_step(StoreInterface& st, const std::string& net_name, const std::string& branch_name) {
    admin_only(st);
    const auto [dkey, dkh] = _new_dkey();
    RelayStep s;
    s.request = Record{{"op", "br_create"}, {"name", net_name}, {"branch", branch_name},
                       {"device", _device_name()}, {"dkh", dkh}};
    // The plain device key waits in this closure while only its hash travels. The store is held by
    // address, so the closure must not outlive it.
    s.finish = [st = &st, dkey = dkey, branch_name](const Record& r) {
        if (!ok(r)) return r;
        require(r, {"gid", "key", "bid", "main", "name"});
        Record c = new_config(member(r, "gid"), member(r, "key"), member(r, "bid"));
        c["did"] = or_null(member(r, "did"));
        // The device key is kept only if the relay gave a device id to go with it; otherwise both
        // are null.
        c["dkey"] = given(member(r, "did")) ? Record(dkey) : Record();
        c["main"] = member(r, "main");
        c["name"] = member(r, "name");
        c["branch"] = branch_name;
        finish_config(c, true, false);
        save_cfg(*st, c);
        return r;
    };
    return s;
}

Record create(StoreInterface& st, const std::string& net_name, const std::string& branch_name) {
    return run_step(create_step(st, net_name, branch_name));
}

// Inviting changes nothing in the store, so the finish step passes the reply through.
RelayStep invite_step(StoreInterface& st, const std::string& branch_name, const std::string& to_bid) {
    admin_only(st);
    RelayStep s;
    s.request = _auth(cfg(st), Record{{"op", "br_inv_new"}, {"branch", branch_name}, {"to_bid", to_bid}});
    s.finish = [](const Record& r) { return r; };
    return s;
}

Record invite_new(StoreInterface& st, const std::string& branch_name, const std::string& to_bid) {
    return run_step(invite_step(st, branch_name, to_bid));
}

RelayStep join_start_step(StoreInterface& st, const std::string& code, const std::string& branch_name) {
    admin_only(st);
    const auto [a, A] = _dh_new();
    const auto [dkey, dkh] = _new_dkey();
    RelayStep s;
    // Only the commitment to A goes out. A itself and its exponent wait in the closure and are
    // stored once the relay has given a request id.
    s.request = Record{{"op", "br_inv_join"}, {"code", code}, {"device", _device_name()},
                       {"Ac", commitment(A)}, {"dkh", dkh}};
    s.finish = [st = &st, a = a, A = A, dkey = dkey, branch_name](const Record& r) {
        if (!ok(r)) return r;
        require(r, {"rid"});
        // A name set in the relay's reply wins over the one typed here.
        const std::string name = given(member(r, "name")) ? field(r, "name") : branch_name;
        // There is one pending record, so starting another join replaces the earlier one together
        // with its exponent.
        write_pending(*st, Record{{"rid", member(r, "rid")}, {"a", a}, {"A", A}, {"dkey", dkey}, {"name", name}});
        return r;
    };
    return s;
}

Record join_start(StoreInterface& st, const std::string& code, const std::string& branch_name) {
    return run_step(join_start_step(st, code, branch_name));
}

Record join_pending(StoreInterface& st) {
    const Record p = meta_json(st, JOIN_PENDING_KEY, Record());
    return p.is_object() && given(member(p, "rid")) ? p : Record();
}

// Uses the A and B kept here rather than those of a reply; requests_pending_net feeds the same two
// in the same order, so honest screens agree.
std::string pending_check(const Record& p) {
    if (!given(member(p, "B")) || !given(member(p, "A"))) return "";
    return check_digits(field(p, "A"), field(p, "B"));
}

Record join_poll_net(const Record& p) {
    Record r = request(Record{{"op", "br_inv_poll"}, {"rid", member(p, "rid")}});
    // The centre's value has arrived and is fixed: now, and only now, A may be revealed.
    const std::string b = field(r, "B");
    // A is revealed only for a B that is in range and, if one was kept, unchanged. For any other B
    // it stays hidden and take_offer then drops the join.
    if (ok(r) && field(r, "status") == "offered" && valid_public(b) &&
        (!given(member(p, "B")) || field(p, "B") == b)) {
        // Already accepted in an earlier poll, so the reveal is not repeated.
        if (member(p, "revealed") == true) {
            r["revealed"] = true;
        } else {
            const Record rv = request(Record{{"op", "br_inv_reveal"}, {"rid", member(p, "rid")},
                                             {"A", member(p, "A")}});
            r["revealed"] = ok(rv);
        }
    }
    return r;
}

Record join_poll(StoreInterface& st, const Record& r_in, const Record& p_in) {
    const Record p = p_in.is_object() ? p_in : join_pending(st);
    // With neither argument given this reads the pending join and asks the relay itself. A screen
    // passes the worker's reply as `r_in` and the record it polled with as `p_in`.
    if (!p.is_object()) return error_reply("notfound");
    // The pending record as stored now: an earlier poll may have kept B since `p` was read.
    const Record stored = join_pending(st);
    // Matching on the request id picks the newer copy of the same join; using the older one could
    // miss a B already kept and accept another.
    const Record pend = stored.is_object() && field(stored, "rid") == field(p, "rid") ? stored : p;
    const Record r = r_in.is_object() ? r_in : join_poll_net(pend);
    if (!ok(r)) {
        // The relay no longer knows the request, so waiting on is pointless. Any other error keeps
        // the pending join for the next poll.
        if (field(r, "error") == "notfound") st.set_meta(JOIN_PENDING_KEY, "");
        return r;
    }
    const std::string status = field(r, "status");
    if (status == "pending") return r;
    if (status == "offered") return take_offer(st, r, pend);
    // Every status other than "pending" and "offered" ends the join. Clearing comes before
    // approved_config, which may throw, so a failed approval leaves nothing behind; `pend` is a
    // copy and still holds the exponent.
    st.set_meta(JOIN_PENDING_KEY, "");
    if (status != "approved") return r;
    save_cfg(st, approved_config(r, pend));
    return r;
}

Record requests_pending_net(const Record& c, const Record& offers) {
    Record r = request(_auth(c, Record{{"op", "br_req_list"}}));
    if (!ok(r) || !member(r, "items").is_array()) return r;
    for (Record& it : r["items"]) {
        const std::string rid = field(it, "rid");
        // The state follows from what this store holds: without an offer kept for the id, no B has
        // been drawn and the request is new.
        const Record& offer = member(offers, rid);
        if (!offer.is_object()) {
            it["state"] = "new";
            continue;
        }
        const std::string a = field(it, "A");
        if (a.empty()) {
            it["state"] = "waiting";
        } else if (valid_public(a) && same_text(commitment(a), field(offer, "Ac"))) {
            it["state"] = "ready";
            it["check"] = check_digits(a, field(offer, "B"));
        } else {
            it["state"] = "bad";
        }
    }
    return r;
}

Record requests_pending(StoreInterface& st) {
    Record r = requests_pending_net(cfg(st), offers_of(st));
    if (!ok(r) || !member(r, "items").is_array()) return r;
    // New requests are answered with our B without asking the user, since B gives no access; the
    // approval comes later in answer_prepare. An item turns to "waiting" only when the relay
    // accepted the offer.
    for (Record& it : r["items"])
        if (field(it, "state") == "new" && ok(request_offer(st, field(it, "rid"), field(it, "Ac"))))
            it["state"] = "waiting";
    return r;
}

Record offer_prepare(StoreInterface& st, const std::string& rid, const std::string& commit) {
    admin_only(st);
    // A commitment is 64 characters, the hex of a SHA-256. For anything else null is returned
    // before a pair is drawn or stored.
    if (rid.empty() || commit.size() != 64) return Record();
    const auto [b, B] = _dh_new();
    Record o = offers_of(st);
    // Kept before the request is sent, because approving needs this exponent later. A second call
    // for the same id replaces the pair, and a joiner that has kept the first B would drop its
    // join.
    o[rid] = Record{{"b", b}, {"B", B}, {"Ac", commit}};
    st.set_meta(OFFERS_KEY, json_text(o));
    return _auth(cfg(st), Record{{"op", "br_req_offer"}, {"rid", rid}, {"B", B}});
}

Record request_offer(StoreInterface& st, const std::string& rid, const std::string& commit) {
    const Record payload = offer_prepare(st, rid, commit);
    return payload.is_null() ? error_reply("data") : request(payload);
}

Record answer_prepare(StoreInterface& st, const std::string& rid, const std::string& a_hex, bool approve) {
    admin_only(st);
    const Record c = cfg(st);
    // Refusing needs neither A nor a kept offer, so a request in state "bad" can still be turned
    // down.
    if (!approve) return _auth(c, Record{{"op", "br_req_set"}, {"rid", rid}, {"approve", false}});
    // Held by value, because the map returned by offers_of is gone at the end of this statement.
    const Record offer = member(offers_of(st), rid);
    // Checked again here although the listing did so, since `a_hex` comes from the caller. It is
    // measured against the commitment stored with our offer, before the network key is used.
    if (!offer.is_object() || !valid_public(a_hex) || !same_text(commitment(a_hex), field(offer, "Ac")))
        throw std::runtime_error("Bu sorğunun yoxlama rəqəmləri təsdiqlənmir — sorğunu rədd edin");
    const std::string b = field(offer, "B");
    // The order A then B must be the same as in the joiner's unwrap_key, or the tag fails there.
    const std::string ct = wrap_key(shared_value(a_hex, field(offer, "b")), a_hex, b, field(c, "key"));
    return _auth(c, Record{{"op", "br_req_set"}, {"rid", rid}, {"approve", true}, {"B", b}, {"ct", ct}});
}

Record answer_send(const Record& payload) { return request(payload); }

void answer_finish(StoreInterface& st, const std::string& rid, const Record& reply) {
    // After a failed sending the offer stays, so the same answer can be prepared again; approval
    // and refusal both drop it once accepted.
    if (ok(reply)) drop_offer(st, rid);
}

Record request_answer(StoreInterface& st, const std::string& rid, const std::string& a_hex,
                      bool approve) {
    const Record r = answer_send(answer_prepare(st, rid, a_hex, approve));
    answer_finish(st, rid, r);
    return r;
}

Record devices(const Record& c) { return request(_auth(c, Record{{"op", "br_dev_list"}})); }

Record revoke_prepare(StoreInterface& st, const std::string& did) {
    admin_only(st);
    return _auth(cfg(st), Record{{"op", "br_dev_revoke"}, {"target", did}});
}

Record device_revoke(StoreInterface& st, const std::string& did) { return request(revoke_prepare(st, did)); }

RelayStep join_step(StoreInterface& st, const Record& gid, const std::string& key,
                    const std::string& branch_name) {
    admin_only(st);
    const std::string g = digits_of(gid);
    const std::string k = trim(key);
    const Record cur = cfg(st);
    // Joining the network this store is already in sends its present branch id along; for a
    // different network the id is null.
    const Record bid = field(cur, "gid") == g && given(member(cur, "bid")) ? member(cur, "bid") : Record();
    RelayStep s;
    s.request = Record{{"op", "br_join"}, {"gid", g}, {"key", k}, {"branch", branch_name}, {"bid", bid}};
    // The cleaned code and key are captured, so what is saved is exactly what was sent.
    s.finish = [st = &st, g, k, branch_name](const Record& r) {
        if (!ok(r)) return r;
        require(r, {"bid"});
        Record c = new_config(g, k, member(r, "bid"));
        c["main"] = or_null(member(r, "main"));
        c["name"] = or_null(member(r, "name"));
        c["branch"] = branch_name;
        // The relay may answer that this branch is the main one, as when the centre joins again.
        // It then sends the catalogue; any other branch receives it.
        const bool centre = field(r, "bid") == field(r, "main");
        finish_config(c, centre, !centre);
        save_cfg(*st, c);
        return r;
    };
    return s;
}

Record join(StoreInterface& st, const Record& gid, const std::string& key,
            const std::string& branch_name) {
    return run_step(join_step(st, gid, key, branch_name));
}

}  // namespace varokan::filial
