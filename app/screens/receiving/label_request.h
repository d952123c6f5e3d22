// What the receiving screen hands the window's label window: one entry per receipt line
// to label, and the function that opens the window. Until the window has a label window
// the function is empty and the screen tells the user that labels cannot be printed yet.
//
// Window thread only.
#pragma once

#include <functional>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// One product to label: its record (with the sale price the receipt line holds, so that
// labels printed before the receipt is confirmed show the new price) and the number of
// labels proposed, at least 1.
struct LabelRequest {
    Record product;
    int qty = 1;
};
using LabelRequests = std::vector<LabelRequest>;

// Opens the modal label window "Etiket çapı" for the requests; empty while there is none.
using LabelPrintOpener = std::function<void(const LabelRequests& items)>;

}  // namespace varokan::app
