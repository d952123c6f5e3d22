// Azerbaijani letters typed on the keyboard.
//
// On some Windows systems whose language is English or Russian, Tk takes the letters
// ə, ş, ğ, ı, ö, ü and ç as nothing or "?"; there the repair writes into Entry and Text
// fields the character that Windows' own translation gives for the key.
//
// Tk on X11 needs no repair: it takes every character from the X server's translation of
// the key under the active layout. Checked with Tk 8.6.13 under Xvfb, keys sent through
// the XTest extension like real key presses, into an entry and a text widget: the layouts
// "az", "us,az" and "ru,az" (the Azerbaijani group switched on), in the C locale (system
// encoding iso8859-1) and in a UTF-8 locale, deliver ə Ə ş Ş ğ Ğ ı İ ö Ö ü Ü ç Ç intact.
// So this platform installs nothing; the flag stays off, as where the Windows keyboard
// library is out of reach, and every call is harmless.
#include "app/main_window.h"

namespace varokan::app {

void MainWindow::_az_input_fix() {
    if (_az_fix_on) return;
    // No platform translation to repair from on X11: nothing is installed.
}

}  // namespace varokan::app
