// The receipt sent to the customer's WhatsApp: the number rules, the message and its link,
// and the small dialog that asks for the number. Nothing is sent from here: the dialog
// opens WhatsApp (its web page, or the page that hands over to the desktop application)
// in the chat with that number and the receipt already typed; the cashier presses Send
// there. A send is written to the audit journal.
//
// Window thread only.
#pragma once

#include <stdexcept>
#include <string>

#include "store/record.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

// WhatsApp's own green for the buttons that send through it, and its hover shade.
inline constexpr const char* WA_GREEN = "#25D366";
inline constexpr const char* WA_GREEN_HOVER = "#1da851";

class AppContext;

// The sample number of the entry's placeholder and of the error hint.
inline constexpr const char* WA_SAMPLE_NUMBER = "050 123 45 67";

// Sending by WhatsApp is switched on: meta `wa_enabled` is "1" and the technician has not
// switched the feature "whatsapp" off.
bool _wa_on(AppContext& ctx);
// The digits of `raw` in international form without "+": a leading "00" dropped, a local
// "0XXXXXXXXX" or a bare nine-digit number made "994" + the nine digits; "" unless 11 to
// 15 digits remain. Any value (null, a number) is taken; never throws.
std::string _wa_number(const Record& raw);
// `text` percent-encoded for a link's query as UTF-8: every byte but letters, digits, "-._~"
// and the characters of `keep` becomes "%" and two upper-case hexadecimal digits.
std::string url_query_encode(const std::string& text, const std::string& keep = "");
// The link of the chat with `number` and the message `text` (encoded, "/" kept as it is):
// the desktop application's own "whatsapp:" link for the mode "desktop", else WhatsApp
// Web's https page.
std::string wa_link(const std::string& number, const std::string& text, const std::string& mode);
// Opens the chat by the shop's `wa_mode`: in the desktop application when the desktop has
// a program registered for its links, else in WhatsApp Web in the default browser, and
// returns without waiting for either. A browser that cannot be started throws
// `WhatsAppOpenError`: the message was not handed over and must not count as sent.
void _wa_open(AppContext& ctx, const std::string& number, const std::string& text);

struct WhatsAppOpenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The message of a receipt: the receipt between two lines of three grave accents, which
// WhatsApp shows in a fixed-width font.
std::string whatsapp_message(const std::string& receipt);

// The number dialog "WhatsApp" of one sale.
class WhatsAppDialog : public ui::Toplevel {
  public:
    // Made by `_send_whatsapp`; `owner` is the main window, `parent` the receipt window.
    WhatsAppDialog(ui::Widget* owner, AppContext& ctx, const Record& sale, ui::Window* parent);

    // The send button and Enter: a usable number closes the dialog, opens WhatsApp and
    // writes the audit row; any other turns the hint into the red correction.
    void send();
    void close();

    ui::Entry* number = nullptr;
    ui::Label* hint = nullptr;
    ui::Button* send_button = nullptr;

  private:
    // The card and everything on it; gives the card.
    ui::Widget* build();
    // The customer's stored phone, "" when the sale has none or the lookup fails.
    std::string customer_phone() const;

    AppContext& ctx_;
    Record sale_;
};

// Opens the number dialog of `sale` over the receipt window `parent` and returns it at
// once; everything else happens in its handlers. Null when there is no main window.
WhatsAppDialog* _send_whatsapp(AppContext& ctx, const Record& sale, ui::Window* parent);

}  // namespace varokan::app
