// A LAN till's own shift while its server is away: opened and closed on the till with ids
// and times made here, queued for the server in order, and its X/Z figures counted from
// the till's sale journal. The open shift of each user the till has seen (opened here, or
// read from the server) is kept in the offline box, so the rest of the program sees the
// shift the till opened, and after an offline close no open shift, also across a restart.
//
// Threads: the thread of the store call being served (the window thread, for a till); the box
// guards itself.
#pragma once

#include <optional>
#include <string>

#include "net/offline_box.h"
#include "store/record.h"

namespace varokan::net {

// The refusal of an offline close of a shift this till does not hold.
inline constexpr const char* SHIFT_NOT_HERE =
    "Oflayn rejim: bu növbənin məlumatı bu kompüterdə yoxdur";

// The preliminary figures of a shift from this till's journal (the shift's `id` and
// `opening_cash` are read): sales and refunds counted, cash and card amounts told apart,
// payouts 0 since the till does not see them, and `offline` 1.
Record local_summary(OfflineBox& box, const Record& shift);

// The open shift kept for a user: a record, null when the till knows the user has none,
// and nothing when it knows nothing of that user.
std::optional<Record> kept_open_shift(OfflineBox& box, const std::string& username);

}  // namespace varokan::net
