// The gift cards screen's history box, the slip on the receipt printer, the sale window's
// opening and the screen's hooks as the real windows.
#include "app/screens/gift_cards/gift_card_windows.h"

#include <exception>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/receipts/receipt_layout.h"
#include "app/screens/gift_cards/gift_card_rows.h"
#include "app/screens/gift_cards/gift_sell_window.h"
#include "app/till_port.h"
#include "devices/printing.h"
#include "platform/platform.h"
#include "platform/printing.h"
#include "store/clock.h"
#include "store/shop_settings.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

// A setting stored as an empty text counts as unset and gives the fallback too.
std::string slip_setting(const Record& settings, const char* key, const char* fallback) {
    const std::string v = text_of(member(settings, key));
    return v.empty() ? fallback : v;
}

}  // namespace

void _gift_history(AppContext& ctx, const std::string& code) {
    StoreInterface& store = *ctx.shop_store();
    const Record card = store.gift_get(code);
    if (!card.is_object()) return;
    // The moves are asked for by the code in the card's own record, because the `code` passed in
    // may be written differently.
    const Record moves = store.gift_moves(member(card, "code"));
    ctx.dialogs().info("Hədiyyə kartı", gift_history_text(card, moves, iso_date(now())));
}

void _gift_print_slip(AppContext& ctx, const Record& card) {
    GiftSlip slip;
    slip.settings = ctx.desk().receipt_sources().settings;
    slip.card = card;
    slip.width = receipt_template_of(ctx.shop_store()->receipt_template()).line_chars;
    slip.now_iso = format_local(now(), "%Y-%m-%dT%H:%M:%S");
    // The context's own spooler is used if it has one, else the system's. The raw printing test
    // and the print job below must use the same one.
    platform::Spooler& spooler = ctx.os().spooler ? *ctx.os().spooler : platform::system_spooler();
    const bool escpos = slip_setting(slip.settings, "receipt_print_mode", "escpos") == "escpos";
    // Both conditions are needed for the styled slip. In any other case the desk prints the plain
    // text and the function ends here, outside the try below.
    if (!(escpos && devices::has_win32print(spooler))) {
        ctx.desk()._print_text(gift_slip_text(slip), "hediyye_karti");
        return;
    }
    // An exception from building or sending the styled slip ends in the error box and does not
    // reach the caller. A sale that prints its slip through here therefore still goes on to its
    // last step.
    try {
        devices::EscposOptions options;
        options.cols = slip.width;
        options.charset = slip_setting(slip.settings, "receipt_charset", "ascii");
        // The logo comes from the main window's receipt printer. For any other kind of context the
        // cast gives null and the logo option keeps its default.
        if (auto* window = dynamic_cast<MainWindow*>(&ctx)) options.logo = window->receipt_printer()._receipt_logo(slip.width);
        devices::print_escpos_lines(slip_setting(slip.settings, "receipt_printer", ""), gift_slip_escpos(slip), options,
                                    spooler);
    } catch (const std::exception& e) {
        ctx.dialogs().error("Çap", std::string("Çapa göndərmək alınmadı:\n") + e.what());
    }
}

void _gift_sell_dialog(AppContext& ctx, const Record& card, std::function<void()> on_done) {
    GiftSellWindow::open(ctx, card, std::move(on_done), gift_sell_services(ctx));
}

// Each hook holds a reference to `ctx`, so the hooks must not be called once the context is gone.
// They hold no screen: the refresh hook looks for the live one when it is called, so it may be
// called after the page was left.
GiftScreenHooks gift_screen_hooks(AppContext& ctx) {
    GiftScreenHooks hooks;
    hooks.refresh = [&ctx] { _gift_refresh(ctx); };
    hooks.sell_dialog = [&ctx](const Record& card, std::function<void()> done) {
        _gift_sell_dialog(ctx, card, std::move(done));
    };
    hooks.history = [&ctx](const std::string& code) { _gift_history(ctx, code); };
    hooks.print_slip = [&ctx](const Record& card) { _gift_print_slip(ctx, card); };
    hooks.flash = [&ctx](const std::string& text, const std::string& color) { ctx.till()._flash(text, color); };
    return hooks;
}

}  // namespace varokan::app
