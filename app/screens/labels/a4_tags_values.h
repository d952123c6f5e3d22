// What the A4 price-tag window reckons without a window: the number of tags, the size
// buttons' captions, the summary line, the fit of a page to the preview pane and the
// printer chosen at opening.
//
// Threads: any thread; pure functions.
#pragma once

#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::app {

inline constexpr const char* NO_A4_PRINTER = "— printer yoxdur —";

// The tag size key to work with: `stored` when it is one of the A4 tag sizes, else "s3".
std::string a4_size_key(const std::string& stored);
// The number of tags: per item the larger of 1 and its `qty` as a whole number (fraction
// dropped; missing, empty or not a number counts 1).
long long a4_total(const Records& items);
// "Orta  —  3×8  (24 vərəqdə)".
std::string a4_size_caption(const std::string& key);
// Tags per sheet of a size key (24 for an unknown key, as it is drawn as "s3").
int a4_per_sheet(const std::string& key);
// "50 cennik · vərəqdə 24 · 3 vərəq".
std::string a4_summary(long long total, const std::string& key, int pages);
// The page of w × h pixels shown in a pane W × H: at least 300 high, at most max(200,
// W − 40) wide, proportions kept, whole pixels.
std::pair<int, int> a4_fit(int w, int h, int W, int H);
// The printer shown at opening: the saved one when listed, else the default when listed,
// else the first listed, else NO_A4_PRINTER.
std::string a4_first_printer(const Texts& printers, const std::string& saved, const std::string& fallback);

}  // namespace varokan::app
