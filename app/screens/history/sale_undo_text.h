// The texts the undoing of a sale shows: the questions of the full refund and of the
// deletion, and the summary after a refund; and the sale as the store holds it now.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}  // namespace varokan

namespace varokan::app {

// The sale of the history row `sale` as `store` holds it now (the row may have been shown
// a while ago); null when there is no store or it no longer has the sale.
Record stored_sale(StoreInterface* store, const Record& sale);

// "Çek № " + the first 8 characters of the id in upper case + " — " + the total.
std::string receipt_head(const Record& sale);
// The question of the full refund.
std::string refund_question(const Record& sale);
// The summary after a refund: the credit part taken off the debt and the money to pay
// back when the sale had one.
std::string refund_summary(const Record& sale);
// The question of the administrator's deletion.
std::string delete_question(const Record& sale);

}  // namespace varokan::app
