// The offer that follows a sale price changed in the product card: new shelf labels for
// the changed goods and, for weighed goods, an upload to the scales. The label and scale
// windows are reached through the product screen's window hooks; a question whose window
// the program does not have is not asked.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

// The label question for the changed goods: their count, the first five names (and how
// many more), and whether new labels should be printed.
std::string price_labels_question(const Records& products);

// Asks about the loaded products whose ids are in `pids` (in product-list order); nothing
// when none of them is loaded.
void _offer_price_labels(AppContext& ctx, const Texts& pids);

}  // namespace varokan::app
