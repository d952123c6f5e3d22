// The refund receipt of a fiscal register: the document of the refunded lines for the
// register the settings name (AzSmart, or the API v2 register otherwise), tied to the fiscal
// document of the sale it refunds, sent and journalled by the fiscal manager. Runs on the
// fiscal worker: it reads only its arguments and the fiscal journal, never the shop's store.
#pragma once

#include <string>

#include "devices/fiscal/fiscal_manager.h"
#include "store/record.h"

namespace varokan::app {

// The answer for a sale that never reached the register.
extern const char* const FISCAL_PARENT_MISSING;

// Sends the refund `refund_id` of `parent_sale` with the refunded lines `items` (their
// quantities and `net` amounts of the returned part) as cashier `cashier` (the parent's
// cashier when empty), with the settings `cfg` read on the window thread. The card and credit
// shares are the parent's, in the refund's proportion of it. A parent without an accepted
// fiscal document is answered (false, FISCAL_PARENT_MISSING) and nothing is journalled.
fiscal::FiscalResult send_refund_receipt(fiscal::FiscalManager& fm, const std::string& refund_id,
                                         const Record& parent_sale, const Record& items,
                                         const Record& cfg, const std::string& cashier);

}  // namespace varokan::app
