// A product barcode as inline SVG markup for the HTML price-tag pages printed from the web
// browser: the bars in user units (one module `mod` units wide, a quiet zone of 10 modules
// on each side) and the code written under them. The page's style sheet gives it its
// printed size: the root element has a viewBox and no width or height.
//
// Threads: any thread; no state.
#pragma once

#include <string>
#include <string_view>

namespace varokan::app {

// The markup on one line; empty for a code that is empty once trimmed. EAN-13 for 13
// digits with a right check digit, Code 128 for every other code; a code with a character
// outside printable ASCII, which no symbol would scan back as, gets its text only.
std::string barcode_svg(std::string_view code, int height = 40, double mod = 1.0, bool text = true);

}  // namespace varokan::app
