// Loading suppliers, and with them their opening debts, from a spreadsheet: the plan made
// from the sheet's rows before anything is written. The sheet is a settlement report of the
// accounting program (a counterparty row followed by its document rows, with "our debt" and
// "their debt" columns), a table of two columns Firma | Borc, or for names only a column of
// supplier names.
//
// The plan checks every row first: a name the supplier store would refuse, a debt it would
// refuse, or a debt cell that holds no number (amounts are read in both separator styles,
// store/sheet_numbers.h), is listed as refused and never stops the import half way. The store then
// writes the whole plan in one transaction (DataStore::import_supplier_debts).
//
// Uses no store and no database.
//
// Threads: any thread; no shared state.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "store/record.h"
#include "store/sent_file.h"
#include "store/sheet_reader.h"

namespace varokan {

// Raised when the sheet has no name column, or with debts no debt column.
inline constexpr const char* DEBT_COLUMNS_MISSING =
    "Faylda \"Firma / Kontragent\" və \"Borc / Bizim borc\" sütunları tapılmadı.";

// One supplier row to write: the name as the file has it (trimmed) and, with debts, the
// opening debt rounded as money (positive: the shop owes; negative: the supplier owes);
// 0 without debts.
struct DebtImportRow {
    std::string name;
    double amount = 0;
};

// A row that is not loaded and why, in Azerbaijani.
struct DebtImportRefusal {
    std::string name;
    std::string reason;
};

struct DebtImportPlan {
    std::vector<DebtImportRow> rows;  // in file order; names only: each name once
    std::vector<DebtImportRefusal> refused;
    int skipped = 0;  // counterparty rows of a report that have no document rows under them
};

// The plan of importing `rows` (the first sheet's rows). Raises ValidationError with
// DEBT_COLUMNS_MISSING when the columns are not found.
DebtImportPlan plan_supplier_debt_import(const std::vector<SheetRow>& rows, bool with_debts);

// A document row under a counterparty of a settlement report: a text with " / " and a
// digit ("Malların alınması 00012 / 05.03.2026"), or one that starts with the name of a
// purchase, payment or return.
bool is_document_row(const std::string& text);

// A total line's name: "Cəmi", "Итого"... in any letter case.
bool is_total_name(const std::string& name);

// The result of an import as the store returns it: {"loaded": [[name, amount], ...],
// "skipped": n, "refused": [[name, reason], ...]}.
Record debt_import_result(const DebtImportPlan& plan);

}  // namespace varokan
