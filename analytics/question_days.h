// The number of days a question names for a stock horizon or an order's cover.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace varokan::analytics {

// The first one-to-three-digit number followed (after optional blanks) by "gün"/"gun" or,
// with `weeks`, also "həftə"/"hefte" in the lower-cased question: the number, and whether its
// unit is a week; none without such a number.
std::optional<std::pair<int, bool>> days_named(const std::string& q, bool weeks);

}  // namespace varokan::analytics
