// The callers that the dispatch tests call operations as.
#pragma once

#include "store/dispatch.h"

namespace varokan::testing {

inline const Caller ADMIN{"admin1", true};
// The technician's service login, who alone sets the shop-wide screen and feature switches.
inline const Caller SERVICE{"SV", true, true, true};

}  // namespace varokan::testing
