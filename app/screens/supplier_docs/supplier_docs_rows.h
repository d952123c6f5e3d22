// The rows of one supplier's documents window: one row per receipt, payment or return to
// the supplier, with the running debt the ledger reached after it, and the header's debt.
//
// Pure functions without widgets; any thread.
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

// The tag of a cancelled document's row, drawn muted.
inline constexpr const char* OFF_TAG = "off";

// Date, document, number, amount, running debt, user and note.
const ColumnDefs& supplier_doc_columns();

// The key a document keeps across refreshes: its `ref`, a colon and its `id`.
std::string doc_key(const Record& doc);

// Whether the document is cancelled: a cancelled receipt, or a note marked cancelled.
bool doc_off(const Record& doc);

// Whether an administrator may open the document for editing from this window: it is in
// force (not cancelled) and, for a stock document, of a kind its editor corrects.
bool doc_editable(const Record& doc);

// The rows of `docs` (newest first, as the store lists them), each with the balance of the
// ledger entry of the same key (empty when the ledger has none).
std::vector<TableRow> supplier_doc_rows(const Records& docs, const Records& ledger);

// The header's debt: what the shop owes ("Borcumuz: ", red), what the supplier owes
// ("Avans: ", emerald) or "Borc yoxdur" within half a cent.
struct DebtLine {
    std::string text;
    bool owed = false;  // shown red
};
DebtLine debt_line(double debt);

}  // namespace varokan::app
