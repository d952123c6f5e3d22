// The reconciliation statement with one supplier (üzləşmə aktı) as 64-column text: the
// balance at the start of a period, every document of the period with the ledger's running
// balance, the period's turnover, the closing balance and two signature lines. Also the
// name under which it is printed and saved.
//
// Pure functions without widgets; any thread.
#pragma once

#include <string>

#include "app/periods/date_range.h"
#include "store/record.h"

namespace varokan::app {

inline constexpr int STATEMENT_WIDTH = 64;
inline constexpr const char* STATEMENT_DATE_WARNING =
    "Tarixi gün.ay.il formatında yazın, məs. 01.09.2026";

// What a statement is made of: the supplier (its `name` and `phone`), its ledger rows in
// time order (`date`, `kind`, `no`, `debit`, `credit`, `balance`), the buyer (the shop's
// name; "Varokan" when empty) and the period's first and last day, both included.
struct StatementInput {
    Record supplier;
    Records ledger;
    std::string buyer;
    Day from, to;
};

// The statement's lines joined by line feeds, no line feed after the last. The closing
// balance is the opening balance plus the debits less the credits, rounded as money.
std::string reconciliation_text(const StatementInput& in);

// `text` laid out for a printer of `cols` characters a line, so that no figure is cut off:
// a line that is too long breaks before the run of figures at its end, which goes right-
// aligned onto the next line (a line without such a break is wrapped); a rule of one
// repeated character is shortened to the width, and a centred title is centred again.
std::string fit_to_width(const std::string& text, size_t cols);

// "uzlesme_" and the first 20 characters of the supplier's name, every character a file
// name cannot hold (path separators among them) replaced by "_": always a file name, never
// a path.
std::string statement_file_name(const std::string& supplier_name);

}  // namespace varokan::app
