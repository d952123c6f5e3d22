// A store's day as it tells the other stores of its network: today's and this month's
// sales by payment kind, profit, receipts, refunds, yesterday, stock value and warnings,
// debts, open shifts, the busiest hour, seven days and today's best sellers. Figures,
// product names and barcodes only: no customer's name or phone.
//
// Threads: `summary` on the window thread (the store's connection); `report` on a worker.
#pragma once

#include "store/record.h"

namespace varokan {
class DataStore;
}

namespace varokan::filial {

Record summary(DataStore& st);
// Every branch's last pushed summary, from the relay (one `br_get`).
Record report(const Record& c);

}  // namespace varokan::filial
