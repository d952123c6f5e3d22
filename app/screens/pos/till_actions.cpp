// Till operations the key strip offers that open windows of their own: a customer's request
// for goods the shop lacks and the reservations, and the shift check of the cash dialogs
// (till_cash_in.h, till_payout.h).
#include <algorithm>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/reservations/reservation_windows.h"
#include "ui/variable.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"

namespace varokan::app {

bool SaleTill::_till_shift_or_refuse(const std::string& refusal) {
    if (host_.my_shift().is_object()) return true;
    ctx_.dialogs().warning("Növbə", refusal);
    return false;
}

ui::Flow SaleTill::_wish_add_dialog() {
    PosPage* page = live_page();
    app::_wish_add_dialog(ctx_, page && page->search_var ? page->search_var->get() : "");
    return ui::Flow::Break;
}

bool SaleTill::_res_on() { return reservations_on(ctx_); }

void SaleTill::_reserve_panel() { app::_reserve_panel(ctx_); }

}  // namespace varokan::app
