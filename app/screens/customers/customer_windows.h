// The windows of the customers screen, each opened for a customer record (only its id is
// relied on, unless said) and returning at once; and the refresh of the list, which every
// change calls and which does nothing while the list is not on screen.
//
// Window thread only.
#pragma once

#include "store/record.h"

namespace varokan::app {

class AppContext;

// Reloads the customers list with its search text and filter; nothing when it is not shown.
void _customers_refresh(AppContext& ctx);
// The form of a new customer (null) or of the customer `cust` (its fields fill the form).
void _customer_form(AppContext& ctx, const Record& cust);
// The customer's purchase history: statistics and the last sales.
void _customer_card(AppContext& ctx, const Record& cust);
// The debt ledger: the balance, the limit and every movement of the customer's debt, with
// the payments and, for administrators, the limit, the opening debt and deletions.
void _customer_debt_card(AppContext& ctx, const Record& cust);
// An administrator's new bonus balance for the customer (`name` and `bonus` are shown).
void _customer_set_bonus(AppContext& ctx, const Record& cust);
// Customers and their opening debts from a spreadsheet the user picks.
void _customers_import(AppContext& ctx);

}  // namespace varokan::app
