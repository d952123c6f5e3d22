// Reading one store call as the offline forms receive it, and what they share: an argument
// by its position or by its name, a time made on the till, and the products of the till's
// list moved by a quantity.
//
// Threads: the thread of the store call being served (the window thread, for a till); the box
// guards itself.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "net/offline_paths.h"
#include "store/record.h"

namespace varokan::net {

// The argument at `index` of the positional list, else the named one, else `fallback`.
// Required parameters travel by position, optional ones by name (and only when given).
Record call_arg(const OfflineCall& call, size_t index, const std::string& name,
                const Record& fallback = nullptr);

// The time a caller gave (in the store's own form), or the till's local time now.
std::string till_time(const Record& given);

// A record without the null members: a call queued for the server carries only the
// named arguments the caller gave, as an online call would.
Record given_only(Record named);

// A setting as the server last gave this till (read with or without an empty default);
// nothing when never read. A setting the server does not hold was read all the same.
std::optional<Record> kept_meta(OfflineSide& side, const std::string& key);

// Queues an operation in the box under the logged-in user, who the server runs it as when it
// is replayed, with the grants it was made under (`grants`, such as {"return_code": ...}),
// which travel with that user. Returns the row's id. The server replays a row as its user
// only for the operations of QUEUED_AS_USER and OFFLINE_QUEUE (lan_link.h): a new kind of
// queued write is named there too.
std::string queue(OfflineSide& side, const std::string& name, const Record& args,
                  const Record& kwargs, const std::string& oid = "",
                  const Record& grants = Record::object());

// Each line's product in the till's product list gains `sign` × the line's quantity, to
// three decimals; lines whose product is not in the list change nothing. The list is
// replaced whole, as the client store's other readers expect.
void move_stock(OfflineSide& side, const Record& lines, double sign);

// Adds `hook` to what is kept of the answers to `name`, after any hook already there.
void also_answered(OfflinePaths& paths, const std::string& name, AnswerHook hook);

// Adds one subject's offline forms (replacing a form of the same name) and answer hooks.
void add_forms(OfflinePaths& paths,
               std::initializer_list<std::pair<const char*, OfflinePath>> offline,
               std::initializer_list<std::pair<const char*, AnswerHook>> answered);

}  // namespace varokan::net
