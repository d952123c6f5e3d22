// Whether a gift card can pay now: the one judgement the till, the sale and the card
// screens share.
//
// Threads: any thread; a pure judgement of the card record.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

// Why the card (a gift_cards row, or null when none was found) cannot pay today, in the
// words the cashier sees; empty when it can.
std::string gift_usable_error(const Record& card);

}  // namespace varokan
