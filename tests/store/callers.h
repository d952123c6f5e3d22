// The callers that the dispatch tests call operations as.
#pragma once

#include "store/dispatch.h"

namespace varokan::testing {

inline const Caller ADMIN{"admin1", true};

}  // namespace varokan::testing
