// Azerbaijani letters typed on the keyboard (app/desktop/keyboard_fix.cpp): the repair of
// the letters a toolkit loses, installed once where the platform's keyboard says the
// toolkit loses them. The window holds one on its platform facilities and asks for it when
// the login panel is built.
//
// Window thread only.
#pragma once

#include "platform/platform.h"

namespace varokan::app {

class KeyboardFix {
  public:
    // `os` is the window's platform bundle, read at every call (tests put fakes in).
    explicit KeyboardFix(const platform::Platform& os) : os_(os) {}
    // Installs the repair once where the platform's keyboard (`os.keyboard`) says the
    // toolkit loses letters (Tk on X11 loses none, so nothing is installed there).
    void _az_input_fix();
    bool _az_fix_on = false;  // the repair is installed

  private:
    const platform::Platform& os_;
};

}  // namespace varokan::app
