// Typed letters: whether the toolkit on this platform loses letters of the active keyboard
// layout (ə, ş, ğ, ı, ö, ü, ç), so that input fields need a repair from the platform's own
// translation of the key.
//
// Threads: the window thread asks it, as it builds its input fields; on Linux the answer is
// fixed and keeps no state.
#pragma once

namespace varokan::platform {

class KeyboardLayout {
  public:
    virtual ~KeyboardLayout() = default;
    // True where input fields need the repair (and the platform can give it).
    virtual bool loses_letters() const = 0;
};

}  // namespace varokan::platform
