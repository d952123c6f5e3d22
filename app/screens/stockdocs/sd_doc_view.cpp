// Opening a stored stock document from the editor: the document viewer, whose edit action
// brings a return, write-off or stocktake back into this editor for correction.
#include "app/screens/stock_doc_view/stock_doc_window.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "store/store_interface.h"

namespace varokan::app {

void install_stock_doc_editing() {
    stock_doc_editor_open() = [](AppContext& ctx, const std::string& did) {
        StoreInterface* store = ctx.shop_store();
        const Record doc = store ? store->get_stock_doc(did) : Record();
        if (doc.is_object() && !doc.empty()) _sd_edit_open(ctx, doc);
    };
}

void sd_show_doc(AppContext& ctx, const std::string& did, std::function<void()> on_change) {
    _show_stock_doc(ctx, did, std::move(on_change), stock_doc_editor(ctx));
}

}  // namespace varokan::app
