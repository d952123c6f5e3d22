// The goods receipt as a document "Qaimə": its fixed-width text and the window that shows
// it, printed on the receipt printer or saved as a text file; for an administrator also
// opening it for editing while it is in force, and putting back a cancelled receipt that no
// edit replaced.
//
// Window thread only (the text: any thread).
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;
class DocTextWindow;

// The receipt `rec` as get_receipt gives it (its lines under "items"): head, one block per
// line (quantity × cost = line total, costs in full), total and paid.
std::string _receipt_doc_text(const Record& rec);

// Opens the modal window "Qaimə" (520 × 640) for `rec` and returns at once; null when `rec`
// is null or no window is built.
DocTextWindow* _show_receipt_doc(AppContext& ctx, const Record& rec);

}  // namespace varokan::app
