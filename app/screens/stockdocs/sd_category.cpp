// The stocktake's category loader: one uncounted line for every active product of the
// chosen category that the document does not hold yet.
#include <unordered_set>

#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "store/store_interface.h"
#include "ui/option_menu.h"

namespace varokan::app {

void StockDocsScreen::_sd_load_category() {
    const std::string cat = alive(form_.cat) ? form_.cat->get() : "Bütün məhsullar";
    const bool all = cat == "Bütün məhsullar";
    Records& lines = state().sd_lines;
    std::unordered_set<std::string> held;
    for (const Record& ln : lines) held.insert(text_of(member(member(ln, "product"), "id")));
    int added = 0;
    StoreInterface* store = ctx_.shop_store();
    if (const ProductList list = store ? store->products() : nullptr)
        for (const Record& p : *list) {
            if (!all && text_of(member(p, "category")) != cat) continue;
            if (held.count(text_of(member(p, "id"))) || !loads_product(p)) continue;
            lines.push_back(
                Record{{"product", p}, {"counted", ""}, {"cost", fmt_cost(member(p, "cost"))}});
            ++added;
        }
    _sd_redraw();
    _sd_flash(std::to_string(added) + " məhsul yükləndi", COLOR_BLUE);
}

}  // namespace varokan::app
