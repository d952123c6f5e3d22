// The number forms of the home weather and rates: a temperature as a whole degree with its
// sign, and a rate with four decimals.
#pragma once

#include <string>

namespace varokan::app {

// Rounded to the nearest whole degree (halves to the even neighbour), always signed: "+"
// from zero up, "-" below zero, so that -0.3 is "-0". 2.5 gives "+2", 3.5 "+4".
std::string signed_deg(double t);

// Exactly four decimals, a point and no thousands separator: 1.7 gives "1.7000".
std::string rate_text(double v);

}  // namespace varokan::app
