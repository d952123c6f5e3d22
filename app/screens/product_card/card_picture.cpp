// The card's picture row and its actions.
#include "app/app_context.h"
#include "app/screens/product_card/card_actions.h"

namespace varokan::app {

void CardPicture::build_row(ui::Widget*) {}
void CardPicture::pick_img() {}
void CardPicture::del_img() {}

}  // namespace varokan::app
