// The meta table: the named values of an edition database (settings, marks of what was
// done, small JSON maps), read and written on the connection given.
//
// Threads: the thread that owns the connection given (the store's: the window thread).
#pragma once

#include <string>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

// The value kept under `key`, or `default_` when there is none (or it is null).
Record read_meta(Database& db, const std::string& key, const Record& default_ = nullptr);
// Keeps `value` under `key` as it is, replacing what was kept, in one transaction (or as part
// of the caller's). No setting that hangs on the key is applied: that is `set_meta`'s work.
void write_meta(Database& db, const std::string& key, const Record& value);

}  // namespace varokan
