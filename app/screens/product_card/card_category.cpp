// The card's category field and its suggestions.
#include "app/app_context.h"
#include "app/screens/product_card/card_actions.h"

namespace varokan::app {

void CardCategory::attach() {}

}  // namespace varokan::app
