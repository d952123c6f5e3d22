// A receipt number scanned or typed at the till: the return of chosen lines of that
// receipt. A refunded receipt is refused; a user who may return opens the partial return
// dialog at once, anyone else after the return code or the Admin card, checked with the
// wrong-try lock. Every refusal goes to the scan message line.

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/returns/partial_return_dialog.h"
#include "app/screens/returns/return_code_check.h"
#include "store/editions.h"
#include "store/note_text.h"
#include "store/refund_rights.h"
#include "store/store_interface.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int REFOCUS_MS = 80;

}  // namespace

void SaleTill::_receipt_return(const Record& sale) {
    const std::string id = upper_ascii(text_of(member(sale, "id")));
    if (text_of(member(sale, "status")) == "refunded")
        return _scan_error("✗ Çek " + id + " artıq qaytarılıb", false);
    if (_return_without_code()) return _return_dialog(sale);
    if (!store().return_enabled())
        return _scan_error("✗ Çekdən qaytarma bağlıdır (Parametrlər → Qaytarma kodu)", false);

    const std::optional<std::string> code = ctx_.dialogs().ask_secret(
        "Qaytarma", "Çek № " + id + " — " + fmt_money(number_of(member(sale, "total"))) +
                        "\nQaytarma kodunu yazın və ya Admin kartını oxudun:");
    if (!code) return _refocus_pos();
    if (!_return_codes) _return_codes = std::make_shared<TillReturnCodes>(TillReturnCodes::default_path());
    const auto [accepted, message] = _return_codes->attempt(store(), *code);
    if (!accepted) {
        store().audit("Qaytarma kodu səhv", "Çek " + id);
        return _scan_error("✗ " + message, false);
    }
    _return_dialog(sale);
}

bool SaleTill::_return_without_code() {
    return can_refund(ctx_._role()) || cashiers_return_freely(store());
}

void SaleTill::_return_dialog(const Record& sale) {
    _return_dlg.reset();  // one dialog at a time
    PartialReturnDialog::Host dialog_host{
        host_.till_window(),
        ctx_,
        [this] { return _pos_alive(); },
        [this] { grid_._refresh_product_grid(); },
        [this] { host_.schedule("_refocus_pos", REFOCUS_MS, [this] { _refocus_pos(); }); },
        text_of(member(host_.shop_settings(), "cash_drawer")) == "1"};
    _return_dlg = std::make_shared<PartialReturnDialog>(std::move(dialog_host), sale);
}

PartialReturnDialog* SaleTill::_return_dlg_open() {
    return _return_dlg && _return_dlg->open() ? _return_dlg.get() : nullptr;
}

}  // namespace varokan::app
