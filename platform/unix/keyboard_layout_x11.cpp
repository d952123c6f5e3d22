// Typed letters on X11: Tk takes every character from the X server's translation of the
// key under the active layout. Checked with Tk 8.6.13 under Xvfb, keys sent through the
// XTest extension like real key presses, into an entry and a text widget: the layouts
// "az", "us,az" and "ru,az" (the Azerbaijani group switched on), in the C locale (system
// encoding iso8859-1) and in a UTF-8 locale, deliver ə Ə ş Ş ğ Ğ ı İ ö Ö ü Ü ç Ç intact.
// So no repair is needed here.
#include "platform/keyboard_layout.h"
#include "platform/unix/unix_facilities.h"

namespace varokan::platform::unix_os {

namespace {

class X11KeyboardLayout : public KeyboardLayout {
  public:
    bool loses_letters() const override { return false; }
};

}  // namespace

KeyboardLayout& keyboard_layout() {
    static X11KeyboardLayout layout;
    return layout;
}

}  // namespace varokan::platform::unix_os
