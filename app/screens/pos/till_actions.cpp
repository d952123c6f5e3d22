// Till operations the key strip offers that open windows of their own: cash put into the
// drawer, a payout from it, a customer's request for goods the shop lacks, and the
// reservations. Cash in asks for the amount in a prompt; the payout only checks the shift
// until its own window comes.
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

namespace {

// "12,50" as typed on an Azerbaijani keyboard is 12.50.
std::string decimal_point(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}

}  // namespace

bool SaleTill::_till_shift_or_refuse(const std::string& refusal) {
    if (host_.my_shift().is_object()) return true;
    ctx_.dialogs().warning("Növbə", refusal);
    return false;
}

ui::Flow SaleTill::_pos_cash_in() {
    // One prompt at a time: Ctrl+M inside the prompt itself opens no second one.
    if (_cash_in_open) return ui::Flow::Break;
    if (!_till_shift_or_refuse("Növbə bağlıdır. Kassaya mədaxil üçün növbə açın."))
        return ui::Flow::Break;
    _cash_in_open = true;
    std::optional<std::string> typed;
    try {
        typed = ctx_.dialogs().ask_value("Kassaya mədaxil", "Kassaya qoyulan məbləğ (₼):");
    } catch (...) {
        _cash_in_open = false;
        throw;
    }
    _cash_in_open = false;
    if (!typed) return ui::Flow::Break;
    const Record shift = host_.my_shift();
    if (!shift.is_object()) return ui::Flow::Break;  // closed meanwhile on another screen
    const Record& user = ctx_.signed_in_user();
    const std::string name = user.value("full_name", std::string());
    try {
        const double amount = money(read_amount(Record(decimal_point(*typed))));
        if (amount <= 0) throw ValidationError("Məbləğ sıfırdan böyük olmalıdır");
        store().add_cash_in(shift.value("id", Record()), amount, name, "", name,
                            user.value("username", std::string()));
        _flash("✓ Kassaya mədaxil: " + fmt_money(amount), COLOR_EMERALD);
    } catch (const ValidationError& e) {
        ctx_.dialogs().warning("Kassaya mədaxil", e.what());
    }
    _refocus_pos();
    return ui::Flow::Break;
}

KeyAnswer SaleTill::_pos_payout() {
    _till_shift_or_refuse("Növbə bağlıdır. Kassadan ödəniş üçün növbə açın.");
    return ui::Flow::Break;
}

ui::Flow SaleTill::_wish_add_dialog() {
    PosPage* page = live_page();
    app::_wish_add_dialog(ctx_, page && page->search_var ? page->search_var->get() : "");
    return ui::Flow::Break;
}

bool SaleTill::_res_on() { return reservations_on(ctx_); }

void SaleTill::_reserve_panel() { app::_reserve_panel(ctx_); }

}  // namespace varokan::app
