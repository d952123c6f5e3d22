// The restaurant's stock documents (its "İnventarizasiya" section): the common stock
// documents screen with the restaurant's kinds (a count, a write-off and a return, no
// transfer), whose category loader takes only the goods that hold stock of their own
// (ingredients, semi-finished and ready goods; a dish's stock lives in its ingredients).
// The editor's type-ahead leaves dishes out, and a dish scanned or named into a document
// is refused as goods receiving refuses it: one with a recipe on the message line, one
// without a recipe only after it has been made ready goods.
//
// Window thread only.
#pragma once

#include <optional>
#include <vector>

#include "app/screen.h"
#include "app/screens/stockdocs/stock_docs_screen.h"

namespace varokan::restaurant {

class RsStockDocsScreen : public app::StockDocsScreen {
  public:
    using StockDocsScreen::StockDocsScreen;

  protected:
    bool loads_product(const Record& p) const override;
    void _sd_suggestions_edition(std::vector<Record>& items) const override;
    std::optional<Record> _sd_admit(const Record& product) override;
};

app::ScreenFactory rs_stock_docs_factory();

}  // namespace varokan::restaurant
