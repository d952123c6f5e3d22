// The manat rate of one currency for the currency tools (the clothing PDF order import...):
// from the home cache at once when it holds the currency, else from the central bank's
// daily files (today, then up to four days before), fetched in the background.
//
// Window thread only; the files are read on a worker thread, one request at a time with
// its own time limit (rates_file.h).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/clock.h"

namespace varokan::app {

class AppContext;

using FxRateDone = std::function<void(std::optional<double>)>;

// Hands `done` the manat for one unit of `code`: 1 for "AZN" and for no code, and the
// cached rate (codes matched exactly) at once, before returning; otherwise, on the window
// thread once the files were tried, the rate of the first file that has one, or none.
// A window that closed meanwhile gets no call. The rate found is not stored in the cache.
void _fx_rate(AppContext& ctx, const std::string& code, FxRateDone done);

// The worker's part: the files of `today` and of the four days before it, newest first,
// from the address `pattern`; the first rate of `code` any of them gives. A file that
// cannot be had or read, or has no usable rate of `code`, only moves on to the day before.
// At most five requests.
std::optional<double> fx_rate_from_files(const std::string& pattern, const std::string& user_agent,
                                         const std::string& code, Day today);

}  // namespace varokan::app
