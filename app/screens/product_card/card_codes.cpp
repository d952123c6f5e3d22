// The card's barcodes, extra barcodes, scan feedback, weighed goods and PLU.
#include "app/app_context.h"
#include "app/screens/product_card/card_actions.h"

namespace varokan::app {

void CardCodes::gen_barcode() {}
void CardCodes::show_alts(bool) {}
ui::Flow CardCodes::alt_scan() { return ui::Flow::Break; }
void CardCodes::on_plu_typed() {}
void CardCodes::on_weighed() {}
void CardCodes::on_code(const std::string&) {}

}  // namespace varokan::app
