// The answers a till gives itself, while its server cannot be reached, to the reads its sale
// screen makes that were never kept: each the answer under which a sale can still be made
// and nothing is promised that only the server can keep. No reservations are known, credit
// and the shop's optional switches are off, stock may not go below zero, and a setting
// never read is the caller's default, except the kept codes, which stay unknown rather than
// seem unset. (The bonuses are computed here from the kept rules: offline_local.cpp.)
#include <algorithm>
#include <iterator>

#include "net/client_store.h"
#include "net/lan_link.h"
#include "net/offline_call.h"
#include "net/offline_paths.h"
#include "net/read_cache.h"

namespace varokan::net {

namespace {

OfflinePath answer(Record value) {
    return [value = std::move(value)](OfflineSide&, const OfflineCall&) { return value; };
}

// A setting read under another default than the one kept, else the caller's default; a
// setting the till keeps for working offline (a code's hash) is never made up.
Record offline_meta(OfflineSide& side, const OfflineCall& call) {
    const std::string key = text_of(call_arg(call, 0, "key"));
    if (std::optional<Record> kept = kept_meta(side, key)) return *kept;
    if (std::find(std::begin(PREFETCH_META), std::end(PREFETCH_META), key) != std::end(PREFETCH_META))
        throw ServerUnavailable(NO_OFFLINE_COPY);
    return call_arg(call, 1, "default");
}

}  // namespace

void add_offline_till_read_paths(OfflinePaths& paths) {
    add_forms(paths,
              {{"reserved_map", answer(Record::object())},
               {"pos_credit_on", answer(false)},
               {"feature", answer(false)},
               {"allow_negative_stock", answer(false)},
               {"user_terminal", answer(nullptr)},
               {"get_meta", offline_meta}},
              {});
}

}  // namespace varokan::net
