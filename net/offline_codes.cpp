// The till codes while the server is away: the cart-delete and credit codes, the return code
// and the Admin card are checked on the till against the digests the server last gave it,
// and wrong tries are counted and locked in the till's box with the server's limits (the
// lock's audit line queued for the server). A till that never read a kind's digests cannot
// check that kind: it says so rather than answering yes or no.
#include "net/client_store.h"
#include "net/offline_call.h"
#include "net/offline_login.h"
#include "net/offline_paths.h"
#include "net/offline_returns.h"
#include "store/code_lock.h"
#include "store/errors.h"
#include "store/guarded_meta.h"

namespace varokan::net {
namespace {

constexpr const char* RETURN_CODE_KIND = "return";

// The kept digest of a setting; raises the lost-connection error when it was never read.
std::string kept_digest(OfflineSide& side, const std::string& key) {
    const std::optional<Record> digest = kept_meta(side, key);
    if (!digest) throw ServerUnavailable(NOT_CACHED_TEXT);
    return text_of(*digest);
}

Record offline_check_pos_code(OfflineSide& side, const OfflineCall& call) {
    const std::string kind = text_of(call_arg(call, 0, "kind"));
    const Record code = call_arg(call, 1, "code");
    const std::string action = code_lock_action(kind);
    // A kind without a code has no lock either: it would only open unlimited tries.
    if (action.empty()) return false;
    const std::string code_digest = kept_digest(side, code_hash_key(kind));
    const std::string card_digest = kept_digest(side, ADMIN_CARD_KEY);
    BoxLockBook book(side.box());
    CodeLock lock(book, kind, {action});
    if (double left = lock.seconds_left(); left > 0)
        throw ValidationError(code_locked_message(kind, lock_minutes_shown(left)));
    if (pos_code_matches(kind, code_digest, card_digest, code)) {
        lock.reset();
        return true;
    }
    lock.failed();
    return false;
}

// The return code is the till code of the kind "return", under the same lock.
Record offline_check_return_code(OfflineSide& side, const OfflineCall& call) {
    return offline_check_pos_code(
        side, {call.name, Record::array({RETURN_CODE_KIND, call_arg(call, 0, "code")}), Record::object()});
}

// Whether a kind has a code: the server's last answer to this till (a cashier's session may
// ask that, though not read the digest), else the kept digest.
Record offline_pos_code_set(OfflineSide& side, const OfflineCall& call) {
    const Record kind = call_arg(call, 0, "kind");
    if (std::optional<Record> said = side.kept_read("pos_code_set", Record::array({kind}), Record::object()))
        return *said;
    return !kept_digest(side, code_hash_key(text_of(kind))).empty();
}

void pos_code_set_answered(OfflineSide& side, const OfflineCall& call, const Record& result) {
    side.set_cached_read("pos_code_set", Record::array({call_arg(call, 0, "kind")}), result);
}

}  // namespace

void add_offline_code_paths(OfflinePaths& paths) {
    add_forms(paths,
              {{"check_pos_code", offline_check_pos_code},
               {"check_return_code", offline_check_return_code},
               {"pos_code_set", offline_pos_code_set}},
              {{"pos_code_set", pos_code_set_answered}});
}

}  // namespace varokan::net
