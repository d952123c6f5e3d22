/*
 * Reads the queued and the failed count in one query, so both describe the same moment.
 */
#include "net/terminal/rs_offline_box.h"

namespace varokan::net {

std::pair<int, int> RsOfflineBox::counts() {
    return with_db([](Database& db) {
        const Record row = db.query_one(
            "SELECT COUNT(*) AS n, SUM(CASE WHEN error <> '' THEN 1 ELSE 0 END) AS bad FROM outbox");
        // SUM over an empty outbox gives NULL, not 0.
        return std::pair<int, int>(static_cast<int>(number_of(row["n"])),
                                   static_cast<int>(number_of(row["bad"])));
    });
}

}  // namespace varokan::net
