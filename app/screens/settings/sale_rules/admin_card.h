// Printing the Admin card: a barcode card that the till accepts wherever a till code is
// asked. The number is made here, printed, and only once a printer has taken the job is its
// digest stored (so the card in force is always one that exists on paper); the number is
// never shown, logged or kept. The label printer is tried first, the receipt printer
// after it.
//
// Window thread only: printing waits for the spooler within its time limit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "devices/escpos.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;

// The printers of one card. Each throws with the printer's message when it did not take
// the job. An empty `label` means this computer prints no labels yet: the card goes
// straight to the receipt printer.
struct AdminCardPrinters {
    std::function<void(const Record& item)> label;
    std::function<void(const std::vector<devices::EscposLine>& lines)> receipt;
};

// The receipt lines of the card of the shop `shop` with the number `number`.
std::vector<devices::EscposLine> admin_card_lines(const std::string& shop,
                                                  const std::string& number);
// The label item of that card: the name, a word in the price's place, the number as the
// barcode (12 digits, so Code 128) and one copy.
Record admin_card_item(const std::string& shop, const std::string& number);

// Prints the card: "" when a printer took it, else the receipt printer's message.
std::string print_admin_card(const AdminCardPrinters& printers, const std::string& shop,
                             const std::string& number);

// This computer's printers: the receipt printer of the window's settings (the default
// printer when none is chosen) with its character set, 48 columns, cut, no drawer; the
// label printer through `label` when given (the label settings and layouts of this
// computer), else none.
AdminCardPrinters window_card_printers(AppContext& ctx,
                                       std::function<void(const Record& item)> label = {});

}  // namespace varokan::app
