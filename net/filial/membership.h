// A store's membership in a branch network: creating one (this store the centre),
// invitations, joining by invitation code with the key agreement, the older join by network
// code and key, and the centre's lists of join requests and devices.
//
// Joining by code, and why in this order: the joining computer sends only a commitment to
// its public value A; the centre answers with its value B; only then the joiner reveals A.
// Both screens show six check digits over A and B, and the centre wraps the network key
// for that A and B alone. A relay in the middle would have to fix its own A′ before it saw B,
// so it cannot search for a look-alike of the digits.
//
// Threads: functions taking the store run on the window thread; those taking a
// configuration record (`_net`) touch only the relay and run on workers.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::filial {

Record create(StoreInterface& st, const std::string& net_name, const std::string& branch_name);
Record invite_new(StoreInterface& st, const std::string& branch_name, const std::string& to_bid = "");
Record join(StoreInterface& st, const Record& gid, const std::string& key,
            const std::string& branch_name);

// The joining side.
Record join_start(StoreInterface& st, const std::string& code, const std::string& branch_name = "");

// Each of the four above in halves, so that a screen keeps the relay off its window thread:
// `request` is made on the window thread (the rights checked, the keys drawn), sent with
// `answer_send` on a worker, and `finish` works the reply into the store on the window
// thread, returning what the whole operation returns (it throws as the operation does).
// `finish` keeps the store by address: it runs while that store is open.
struct RelayStep {
    Record request;
    std::function<Record(const Record& reply)> finish;
};
RelayStep create_step(StoreInterface& st, const std::string& net_name, const std::string& branch_name);
RelayStep invite_step(StoreInterface& st, const std::string& branch_name, const std::string& to_bid = "");
RelayStep join_step(StoreInterface& st, const Record& gid, const std::string& key, const std::string& branch_name);
RelayStep join_start_step(StoreInterface& st, const std::string& code, const std::string& branch_name = "");
// The pending join, or null when there is none (empty, not JSON, or without `rid`).
Record join_pending(StoreInterface& st);
// Asks the relay about the pending join `p`; once the centre's value is there it reveals A
// (`revealed` in the reply). Touches no store: a worker's half.
Record join_poll_net(const Record& p);
// Works a poll's reply into the store: on "offered" it keeps the centre's value and adds
// `check`; on "approved" it unwraps the network key and writes `br_cfg`. A reply
// whose values do not hold (B out of range or changed, a key that does not unwrap) throws
// a std::runtime_error with the text for the user, and the pending join is dropped.
Record join_poll(StoreInterface& st, const Record& r = nullptr, const Record& p = nullptr);
// The check digits of the pending join once the centre's value is known; empty before.
std::string pending_check(const Record& p);

// The centre's side. The requests listed with their state: "new" (no value of ours sent
// yet), "waiting" (the joiner has not revealed A yet), "ready" (with `check`), or "bad" (the
// revealed A does not match its commitment or is out of range: never approve).
Record requests_pending(StoreInterface& st);
Record requests_pending_net(const Record& c, const Record& offers);
// Draws the centre's pair for one request, keeps the exponent (secret meta) and sends B.
Record request_offer(StoreInterface& st, const std::string& rid, const std::string& commit);
// The same in two steps for a screen: the offer kept and its request made (window thread;
// null for a request without a proper commitment), then sent with `answer_send` (any thread).
Record offer_prepare(StoreInterface& st, const std::string& rid, const std::string& commit);
// Approves (wraps the network key for the request's A and our B) or refuses a request.
Record request_answer(StoreInterface& st, const std::string& rid, const std::string& a_hex,
                      bool approve = true);
// The same in three steps, so that a screen sends on a worker: the request to send (window
// thread; throws when A does not match its commitment), its sending (any thread), and the
// reply worked in (window thread: the centre's exponent is dropped once answered).
Record answer_prepare(StoreInterface& st, const std::string& rid, const std::string& a_hex, bool approve);
Record answer_send(const Record& payload);
void answer_finish(StoreInterface& st, const std::string& rid, const Record& reply);
Record devices(const Record& c);
Record device_revoke(StoreInterface& st, const std::string& did);
// Its request, made on the window thread, to be sent with `answer_send` on a worker.
Record revoke_prepare(StoreInterface& st, const std::string& did);

}  // namespace varokan::filial
