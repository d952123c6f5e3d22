// How many movements a product's stock history gives at most: the latest ones of the
// period. The history dialog says when a list may have been cut there.
#pragma once

#include <cstddef>

namespace varokan::restaurant {

inline constexpr std::size_t RS_HISTORY_LIMIT = 1000;

}  // namespace varokan::restaurant
