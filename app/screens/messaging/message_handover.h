// How a prepared customer message leaves the program: WhatsApp opened in the chat with the
// customer's number, or, with WhatsApp sending off, the text copied for pasting into an SMS
// or another messenger, with a box that shows it.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;
class Dialogs;

struct Handover {
    bool wa = false;     // WhatsApp sending on
    std::string number;  // the chat's number; "" with WhatsApp off
};

// Where the message to `c` goes; none, after a warning, when WhatsApp is on and the phone
// gives no usable number.
std::optional<Handover> handover_for(AppContext& ctx, const Record& c, Dialogs& dialogs);

// Opens the chat with `text`, or copies `text` and shows the box `title`: the name,
// `copied` (" — mətn köçürüldü."), the phone ("—" without one), `paste` and the text.
void hand_over(AppContext& ctx, const Handover& to, const Record& c, const std::string& text, Dialogs& dialogs,
               const std::string& title, const std::string& copied, const std::string& paste);

}  // namespace varokan::app
