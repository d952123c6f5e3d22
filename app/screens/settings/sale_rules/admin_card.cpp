/*
 * Turns a shop name and a card number into a print job and gives it to the first printer that
 * takes it. window_card_printers binds the printers to this window; print_admin_card calls them
 * and turns exceptions into a result text, so its caller can hold the number back until the result
 * is empty.
 */
#include "app/screens/settings/sale_rules/admin_card.h"

#include <exception>

#include "app/app_context.h"
#include "app/screens/settings/sale_rules/shop_hooks.h"
#include "devices/printing.h"
#include "platform/platform.h"

namespace varokan::app {

std::vector<devices::EscposLine> admin_card_lines(const std::string& shop,
                                                  const std::string& number) {
    return {{"ADMIN KARTI", "CBH"}, {shop, "C"}, {"", ""},
            {number, "BAR"},        {"", ""},    {"Qaytarma ucun - itirmeyin", "C"}};
}

Record admin_card_item(const std::string& shop, const std::string& number) {
    return Record{{"name", "ADMIN KARTI - " + shop}, {"price", "Qaytarma"}, {"barcode", number},
                  {"qty", 1}};
}

std::string print_admin_card(const AdminCardPrinters& printers, const std::string& shop,
                             const std::string& number) {
    if (printers.label) {
        try {
            printers.label(admin_card_item(shop, number));
            return "";
        } catch (const std::exception&) {
            // Any failure of the label printer sends the card to the receipt printer.
        }
    }
    // An empty receipt function also ends up here as a message, because calling it throws
    // std::bad_function_call.
    try {
        printers.receipt(admin_card_lines(shop, number));
        return "";
    } catch (const std::exception& e) {
        const std::string why = e.what();
        // An empty result means success, so an exception without text still has to give a message.
        return why.empty() ? "çap xətası" : why;
    }
}

AdminCardPrinters window_card_printers(AppContext& ctx,
                                       std::function<void(const Record& item)> label) {
    AdminCardPrinters printers;
    printers.label = std::move(label);
    // Settings are read at each print, so a printer chosen later is used. The context is held by
    // reference and must outlive the returned printers.
    printers.receipt = [&ctx](const std::vector<devices::EscposLine>& lines) {
        const Record settings = shop_hooks(ctx).shop_settings();
        devices::EscposOptions options;
        options.cols = 48;
        const std::string charset = text_of(member(settings, "receipt_charset"));
        options.charset = charset.empty() ? "ascii" : charset;
        options.cut = true;
        options.drawer = false;
        devices::print_escpos_lines(text_of(member(settings, "receipt_printer")), lines, options,
                                    *ctx.os().spooler);
    };
    return printers;
}

}  // namespace varokan::app
