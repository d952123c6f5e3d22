// Rounding of money amounts as the till shows and stores them.
#pragma once

namespace varokan {

// Rounds to `places` decimals, half away from zero, on the decimal value the number
// stands for: the binary error of sums and products (0.35 × 3 = 1.0499999999999998,
// 2.675 held as 2.67499999...) is removed first, so 1.05 and 2.68 come out.
double round_places(double v, int places);

// Money: two decimals.
inline double round2(double v) { return round_places(v, 2); }

}  // namespace varokan
