// The A4 forms of stored records: the sale invoice "SATIŞ QAİMƏSİ", the goods receipt
// "MAL QƏBULU — QAİMƏ" and the stock documents (returns to a supplier, write-offs,
// stocktakes, transfers and warehouse moves). Each `*_request` decides the page's title,
// header fields, columns, rows, totals, signatures, note, stamp and file name from the
// record alone (pure, any thread); each `_a4_*` builds that page and opens it through
// `_a4_open` on the window thread. A record that lacks what its document needs opens no
// page: the box "A4 çap" says so.
#pragma once

#include <functional>
#include <string>

#include "app/a4/a4_document.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;

// An edition's extra facts under a sale line (a serial number, warranty terms).
using A4ItemNotes = std::function<Texts(const Record& sale, const Record& line)>;

// The invoice of `sale` (a stored sale with its `items`) in the A4 style `style`: the
// barcode and discount columns by the style's `bc` and `disc` switches.
A4Request a4_sale_request(const Record& sale, const Record& style, const A4ItemNotes& notes = {});
// The goods receipt `rec` as the store's get_receipt gives it.
A4Request a4_receipt_request(const Record& rec);
// The stock document `doc` as the store's get_stock_doc gives it.
A4Request a4_stock_doc_request(const Record& doc);

void _a4_sale(AppContext& ctx, const Record& sale, bool auto_print = true);
void _a4_receipt_doc(AppContext& ctx, const Record& rec);
void _a4_stock_doc(AppContext& ctx, const Record& doc);

}  // namespace varokan::app
