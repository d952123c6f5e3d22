/*
 * Narrows the common stock documents screen to goods that hold stock, through the three points it
 * leaves open: loading by category, type-ahead suggestions and admitting a product. The last two
 * use the same rules as goods receiving, so a change there reaches this screen too.
 */
#include "restaurant/screens/stockdocs/rs_stock_docs_screen.h"

#include <algorithm>

#include "restaurant/restaurant_look.h"
#include "restaurant/screens/receiving/rs_goods_rules.h"
#include "restaurant/store/product_kinds.h"

namespace varokan::restaurant {

bool RsStockDocsScreen::loads_product(const Record& p) const {
    const std::string kind = rs_kind_of(p);
    return std::find(RS_STOCKED.begin(), RS_STOCKED.end(), kind) != RS_STOCKED.end();
}

void RsStockDocsScreen::_sd_suggestions_edition(std::vector<Record>& items) const {
    // The filtered list replaces the caller's; the predicate passed here accepts any string.
    items = rs_goods_suggestions(items, false, [](const std::string&) { return true; });
}

std::optional<Record> RsStockDocsScreen::_sd_admit(const Record& product) {
    // The reason for a refusal comes back through the callback and is flashed in this screen's
    // message line.
    return rs_admit_goods(ctx_, product, [this](const std::string& why) { _sd_flash(why, BRICK); });
}

app::ScreenFactory rs_stock_docs_factory() {
    return [](app::AppContext& ctx) { return std::make_unique<RsStockDocsScreen>(ctx); };
}

}  // namespace varokan::restaurant
