/*
 * Settles where a customer message goes, then delivers it, in two separate steps. A caller can
 * thus stop on an unusable phone before it composes a text or makes a coupon.
 */
#include "app/screens/messaging/message_handover.h"

#include "app/dialogs/dialogs_service.h"
#include "app/screens/receipt/whatsapp.h"
#include "ui/dialogs.h"

namespace varokan::app {

std::optional<Handover> handover_for(AppContext& ctx, const Record& c, Dialogs& dialogs) {
    Handover to;
    to.wa = _wa_on(ctx);
    if (!to.wa) return to;
    to.number = _wa_number(member(c, "phone"));
    // The number matters just for WhatsApp; with it off, the function has returned above without
    // looking at the phone.
    if (!to.number.empty()) return to;
    dialogs.warning("WhatsApp", text_of(member(c, "name")) + ": telefon nömrəsi düzgün deyil.");
    return std::nullopt;
}

void hand_over(AppContext& ctx, const Handover& to, const Record& c, const std::string& text, Dialogs& dialogs,
               const std::string& title, const std::string& copied, const std::string& paste) {
    // With WhatsApp on, the clipboard and the box stay untouched.
    if (to.wa) return _wa_open(ctx, to.number, text);
    ui::clipboard_set(text);
    const std::string phone = text_of(member(c, "phone"));
    dialogs.info(title, text_of(member(c, "name")) + copied + "\n\nTelefon: " + (phone.empty() ? "—" : phone) + "\n" +
                            paste + "\n\n" + text);
}

}  // namespace varokan::app
