#include "app/screens/home/home_numbers.h"

#include <cmath>
#include <cstdio>

namespace varokan::app {

std::string signed_deg(double t) {
    // nearbyint rounds halves to even in the default rounding mode.
    const double whole = std::fabs(std::nearbyint(t));
    char out[32];
    std::snprintf(out, sizeof out, "%s%.0f", t < 0 ? "-" : "+", whole);
    return out;
}

std::string rate_text(double v) {
    char out[64];
    std::snprintf(out, sizeof out, "%.4f", v);
    return out;
}

}  // namespace varokan::app
