// The scan and search entry over the line table: Enter takes the highlighted suggestion,
// else a barcode (a scale barcode by its weight), else the one product the text names.
#include "app/kits/goods_suggestions.h"
#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/tcl.h"

namespace varokan::app {

std::vector<Record> StockDocsScreen::_sd_suggestions(const std::string& q) const {
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    if (!list) return {};
    // The location matters to a stocktake alone; the other kinds search with an empty one.
    std::vector<Record> items = product_suggestions(*list, q, kind() == "inventory" ? loc_now() : "");
    _sd_suggestions_edition(items);
    return items;
}

void StockDocsScreen::_sd_search_enter() {
    ui::Entry* search = form_.search;
    if (!alive(search)) return;
    // True means the suggestion list has dealt with the Enter; going on would look the same text
    // up again and could pick a product twice.
    if (ctx_.kits().suggest()._suggest_enter(search)) return;
    const std::string code = trim(search->get());
    if (code.empty()) return;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    Record product;
    double qty = 1.0;
    const Record resolved = store->resolve_barcode(code);
    // Only a pair of product record and quantity counts as a barcode match. Anything else leaves
    // product null, so the text search below gets its turn.
    if (resolved.is_array() && resolved.size() == 2 && resolved[0].is_object()) {
        product = resolved[0];
        qty = number_of(resolved[1], 1.0);
    }
    if (product.is_null())
        if (const ProductList list = store->products()) {
            Records rows = product_suggestions(*list, pylower(code));
            _sd_suggestions_edition(rows);
            // A single match is taken. With two or more the text is too vague to choose by, so it
            // ends in the not-found message like no match at all.
            if (rows.size() == 1) product = member(rows[0], "product");
        }
    if (product.is_object()) {
        _sd_pick(product, qty);
        return;
    }
    _sd_flash("✗ Məhsul tapılmadı", COLOR_RED);
    ui::Tk::get().try_call({"bell"});
}

}  // namespace varokan::app
