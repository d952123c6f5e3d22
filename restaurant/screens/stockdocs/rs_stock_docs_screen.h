// The restaurant's stock documents (its "İnventarizasiya" section): the common stock
// documents screen with the restaurant's kinds (a count, a write-off and a return, no
// transfer), whose category loader takes only the goods that hold stock of their own
// (ingredients, semi-finished and ready goods; a dish's stock lives in its ingredients).
//
// Window thread only.
#pragma once

#include "app/screen.h"
#include "app/screens/stockdocs/stock_docs_screen.h"

namespace varokan::restaurant {

class RsStockDocsScreen : public app::StockDocsScreen {
  public:
    using StockDocsScreen::StockDocsScreen;

  protected:
    bool loads_product(const Record& p) const override;
};

app::ScreenFactory rs_stock_docs_factory();

}  // namespace varokan::restaurant
