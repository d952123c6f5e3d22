// The short notices of the receipt table's tools (the discount done, a name copied, an
// empty receipt): shown on the form's message line beside the search box, with the bell
// for a notice that something could not be done.
//
// Window thread only.
#pragma once

#include <string>

namespace varokan::app {

class ReceivingScreen;

// `text` in `color` on the message line of the form shown now (nothing without a form);
// `bell` rings the bell first.
void receipt_notice(ReceivingScreen& screen, const std::string& text, const std::string& color, bool bell = false);

}  // namespace varokan::app
