// Loading suppliers, with or without their opening debts, from a spreadsheet: the window's
// two questions and the texts it shows of the store's result.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "app/dialogs/dialog_kit.h"
#include "store/record.h"

namespace varokan::app {

// The two ways to load, with debts (value true) first and names only (false) second.
std::vector<DialogKit::ChoiceOption> supplier_import_options();

// The report of an import's result ({"loaded": [[name, amount]...], "refused": [[name,
// reason]...]}): the count and one line a loaded supplier (the first 15; the rest
// counted), with debts each amount with two decimals and no grouping; then the refused
// names with their reasons.
std::string supplier_import_report(const Record& result, bool with_debts);

}  // namespace varokan::app
