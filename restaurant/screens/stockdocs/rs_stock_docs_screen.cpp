#include "restaurant/screens/stockdocs/rs_stock_docs_screen.h"

#include <algorithm>

#include "restaurant/store/product_kinds.h"

namespace varokan::restaurant {

bool RsStockDocsScreen::loads_product(const Record& p) const {
    const std::string kind = rs_kind_of(p);
    return std::find(RS_STOCKED.begin(), RS_STOCKED.end(), kind) != RS_STOCKED.end();
}

app::ScreenFactory rs_stock_docs_factory() {
    return [](app::AppContext& ctx) { return std::make_unique<RsStockDocsScreen>(ctx); };
}

}  // namespace varokan::restaurant
