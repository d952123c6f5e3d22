// The one rounding of money and of decimal places, in a library of its own so that a module
// that links no store (the PDF order reader) rounds exactly as the store does.
//
// Threads: any thread; pure functions.
#pragma once

namespace varokan {

// Rounds to `places` decimals, half away from zero, on the decimal value the number
// stands for: the binary error of sums and products (0.35 × 3 = 1.0499999999999998,
// 2.675 held as 2.67499999...) is removed first, so 1.05 and 2.68 come out.
double round_places(double v, int places);

// Money: two decimals.
inline double round2(double v) { return round_places(v, 2); }

// The till's money rounding: the amount is first taken to 6 decimals (which drops the
// noise of binary arithmetic), then that decimal is taken half away from zero to 0.01:
// 9.625 → 9.63, 2.675 → 2.68, 1.995 → 2.0, -2.675 → -2.68. Worked on the decimal text,
// so no binary error comes back in. Never gives -0.0; an infinite or NaN amount gives 0.0.
double money(double v);

}  // namespace varokan
