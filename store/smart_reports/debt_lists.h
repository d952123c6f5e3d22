// The smart reports that list open debts as of now: what the shop owes its suppliers, and
// what its customers owe on credit. Neither reads the question: no period, no top-N.
//
// Window thread (the store's connection); they only read. An error reading a balance or the
// debtors fails the whole report and passes to the caller.
#pragma once

#include <string>

#include "store/smart_reports/smart_helpers.h"

namespace varokan::smart {

// Every active supplier whose balance is not zero to the cent, with purchases, returns and
// payments beside the debt; largest debt first, advances (negative) last; the net total in
// the note.
SmartResult rep_firm_debts(DataStore& st, const std::string& q);

// Every customer, active or not, with a credit debt or an advance (the store's debtor list,
// in its order), with the phone; the net total in the note.
SmartResult rep_cust_debts(DataStore& st, const std::string& q);

}  // namespace varokan::smart
