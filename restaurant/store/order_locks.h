// Terminal locks on bills: a lease in the bill's own row that lets one terminal at a time
// work on a bill. The lock holds for RS_LOCK_SECONDS after it was last taken or renewed,
// so the lock of a terminal that crashed or lost its network frees itself.
#pragma once

#include <optional>
#include <string>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::restaurant {

// Lifetime of a lock after its last renewal, in seconds.
inline constexpr int RS_LOCK_SECONDS = 90;
// Lock labels are kept to this many characters.
inline constexpr size_t RS_LOCK_NAME_CHARS = 60;

// The busy answer for `term` at the moment `at`, given a bill's lock columns (`lock_term`,
// `lock_name`, `lock_at`): {name, seconds} when another terminal holds a lock younger
// than RS_LOCK_SECONDS, std::nullopt when the bill is free for `term`. An unreadable
// `lock_at` counts as expired; one in the future as fresh, 0 seconds old.
std::optional<Record> rs_lock_holder(const Record& lock, const std::string& term, TimePoint at);

}  // namespace varokan::restaurant
