// Writing a customer's opening debt, for the store's own work: the public operation
// (set_customer_opening_debt) is an administrator's and audits the change, while a
// spreadsheet import writes many opening debts under the import's own audit row.
//
// Threads: window thread only, as the store it writes.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

class DataStore;

// Replaces the customer's opening-debt row by `debt` (money; positive: the customer owes,
// negative: an advance; within the tolerance of 0 removes it). An unchanged row is kept as
// it is, so that its time does not move. Raises ValidationError for an unknown customer.
void write_customer_opening_debt(DataStore& store, const Record& cid, double debt,
                                 const std::string& note, const std::string& user,
                                 const std::string& username);

// The customer's present opening debt (positive: owed), 0 when there is none.
double customer_opening_debt(DataStore& store, const Record& cid);

}  // namespace varokan
