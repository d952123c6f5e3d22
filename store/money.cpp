#include "store/money.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varokan {

double round_places(double v, int places) {
    if (!std::isfinite(v)) return v;
    const double scale = std::pow(10.0, places);
    // A decimal of at most 15 significant digits survives the trip through a double, so
    // writing the scaled value with 15 digits drops the binary noise of the arithmetic
    // and gives back the decimal it stands for.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v * scale);
    const double scaled = std::strtod(buf, nullptr);
    return std::round(scaled) / scale;
}

}  // namespace varokan
