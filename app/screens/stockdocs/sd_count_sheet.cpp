// The "📄  A4 vərəq" button of a stocktake: the count sheet printed from the lines.
#include <unordered_map>

#include "app/a4/a4_open.h"
#include "app/look/colors.h"
#include "app/periods/date_range.h"
#include "app/screens/stockdocs/count_sheet.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/option_menu.h"

namespace varokan::app {

void StockDocsScreen::_sd_a4_sheet() {
    const Records& lines = state().sd_lines;
    if (lines.empty()) {
        _sd_flash("Əvvəlcə siyahını yükləyin", COLOR_AMBER);
        return;
    }
    // The sheet prints the figure the table shows (a location's part, or a corrected
    // count's recorded stock), so that paper and screen agree.
    std::vector<double> books;
    const std::string loc = loc_now();
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = !loc.empty() && store ? store->products() : nullptr;
    std::unordered_map<std::string, const Record*> by_id;
    if (list)
        for (const Record& p : *list) by_id.emplace(text_of(member(p, "id")), &p);
    for (const Record& ln : lines) {
        const auto it = by_id.find(text_of(member(member(ln, "product"), "id")));
        books.push_back(sd_book_qty(kind(), ln, loc, it != by_id.end() ? *it->second : Record()));
    }
    const CountSheetHead head{day_text(local_today()), alive(form_.no) ? form_.no->get() : "",
                              alive(form_.cat) ? form_.cat->get() : ""};
    _a4_open(ctx_, count_sheet_request(lines, books, head));
}

}  // namespace varokan::app
