// Opening the A4 documents from the window: the record's page request, then the page
// builder. A record the document cannot be made from shows the box "A4 çap" and opens
// nothing.
#include "app/a4/a4_documents.h"

#include "app/a4/a4_fields.h"
#include "app/a4/a4_open.h"
#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/receipts/receipt_layout.h"

namespace varokan::app {

namespace {

template <class MakeRequest>
void open_document(AppContext& ctx, MakeRequest make) {
    A4Request req;
    try {
        req = make();
    } catch (const A4FieldError& e) {
        ctx.dialogs().error("A4 çap", std::string("Sənədi qurmaq alınmadı:\n") + e.what());
        return;
    }
    _a4_open(ctx, req);
}

}  // namespace

void _a4_sale(AppContext& ctx, const Record& sale, bool auto_print) {
    open_document(ctx, [&] {
        A4Request req = a4_sale_request(sale, a4_current_style(ctx), ctx.desk().receipt_sources().item_notes);
        req.auto_print = auto_print;
        return req;
    });
}

void _a4_receipt_doc(AppContext& ctx, const Record& rec) {
    open_document(ctx, [&] { return a4_receipt_request(rec); });
}

void _a4_stock_doc(AppContext& ctx, const Record& doc) {
    open_document(ctx, [&] { return a4_stock_doc_request(doc); });
}

}  // namespace varokan::app
