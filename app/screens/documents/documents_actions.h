// What the documents journal does with one of its rows (a record as list_documents gives
// it): opening it in its own window, editing it and deleting it, each checked for the
// signed-in user first. The store checks the same rules again where the work runs.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

// Opens the document by its `ref`: a stock document in its viewer, a receipt as "Qaimə", a
// sale in its receipt window, a payment in its supplier's payments, an expense in the
// expenses screen. Nothing for a document that is gone.
void _open_document(AppContext& ctx, const Record& row);

// Why the stored document `row` cannot be edited here; "" when it can.
std::string _doc_noedit_reason(const Record& row, const Record& stock_doc = nullptr);

// Opens the document for editing: administrators, and for receipts the users with the right
// to edit receipts.
void _doc_edit(AppContext& ctx, const Record& row);

// Asks, then deletes a receipt, payment, expense or sale and refreshes the journal; the
// store's refusal is shown as an error and nothing is refreshed.
void _doc_delete(AppContext& ctx, const Record& row);

}  // namespace varokan::app
