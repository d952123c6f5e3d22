// The plain test receipt of the receipt settings page for a line width of `cols`
// characters: "TEST ÇEKİ" centred, a rule, the Azerbaijani letters, a ruler of exactly
// `cols` digits, a rule and the width sentence centred and cut to the line. Pure.
#pragma once

#include <string>

namespace varokan::app {

std::string test_receipt_text(int cols);

}  // namespace varokan::app
