// The row limit a listing operation takes from its caller.
//
// Threads: any thread; a pure function.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "store/errors.h"
#include "store/record.h"

namespace varokan {

// A whole number of rows, fractions cut off, never below 0. A limit that is no number is
// refused with a ValidationError.
inline int64_t row_limit(const Record& limit) {
    const double v = number_of(limit, NAN);
    if (!std::isfinite(v)) throw ValidationError("Sətir sayı rəqəm olmalıdır");
    return std::max<int64_t>(0, static_cast<int64_t>(std::min(v, 9.0e18)));
}

}  // namespace varokan
