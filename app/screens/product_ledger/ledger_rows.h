// What the movement ledger window shows of a product's ledger, without a window: the
// summary line, the explanation of a negative stock naming where it first went below zero,
// and the table's rows, newest first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

ColumnDefs ledger_columns();
// Received, issued and current stock, and the opening balance no document explains.
std::string ledger_summary(const Record& ledger);
bool ledger_negative(const Record& ledger);
// Why the stock is below zero and where it first went there; none unless it is.
std::optional<std::string> ledger_explanation(const Record& ledger);
// The movements newest first, tagged "neg" below zero or "in" for goods that came in; one
// row saying there is no document when there are no movements.
std::vector<TableRow> ledger_rows(const Record& ledger);
// A stored time as dd.mm.yyyy HH:MM (a shorter text unchanged).
std::string ledger_time(const std::string& at);

}  // namespace varokan::app
