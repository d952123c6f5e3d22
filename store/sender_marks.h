// Who sent a customer message: beside each map of sent-message marks (customer id → when)
// a second map under the same key with "_by" appended keeps the login of the session's
// user that sent it last. The marks themselves keep their plain form for their readers.
//
// Threads: the thread that owns the connection given (the store's: the window thread).
#pragma once

#include <string>
#include <unordered_map>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

// Keeps `user` as the sender of the mark of `cid` under `marks_key`.
void record_sender(Database& db, const std::string& marks_key, const std::string& cid, const std::string& user);
// The login kept as the sender of `cid`'s mark under `marks_key`; "" when none.
std::string sender_of(Database& db, const std::string& marks_key, const std::string& cid);

// A map of sent-message marks (customer id → moment) for looking many customers up: a
// lookup in the stored JSON map walks all its keys, which over a long customer list costs
// the square of its size.
std::unordered_map<std::string, std::string> marks_by_customer(const Record& marks);

}  // namespace varokan
