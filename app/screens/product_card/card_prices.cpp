// The card's price arithmetic: cost, markup and sale price.
#include "app/app_context.h"
#include "app/screens/product_card/card_actions.h"

namespace varokan::app {

void CardPrices::on_cost() {}
void CardPrices::price_from_mk() {}
void CardPrices::mk_from_prices() {}

}  // namespace varokan::app
