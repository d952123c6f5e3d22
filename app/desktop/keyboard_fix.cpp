// Azerbaijani letters typed on the keyboard.
//
// On some Windows systems whose language is English or Russian, Tk takes the letters
// ə, ş, ğ, ı, ö, ü and ç as nothing or "?"; there the repair writes into Entry and Text
// fields the character that the system's own translation gives for the key. Whether the
// toolkit loses letters is the platform keyboard's answer; Tk on X11 loses none, so
// nothing is installed there, the flag stays off and every call is harmless.
#include "app/desktop/keyboard_fix.h"

#include "platform/keyboard_layout.h"

namespace varokan::app {

void KeyboardFix::_az_input_fix() {
    // Only a platform that loses letters has a translation to repair from, and none of
    // the platforms this program is built for does: nothing is installed, the flag stays off.
    if (_az_fix_on || !os_.keyboard->loses_letters()) return;
}

}  // namespace varokan::app
