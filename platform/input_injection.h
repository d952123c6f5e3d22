// Mouse and keyboard events of a remote-help viewer acted out on this computer's X server
// through XTest. Keys come as Windows virtual-key codes (the wire's format) and are
// translated to keysyms by one table.
//
// Threads: an injector belongs to the thread that uses it (a session's reader); it holds a
// display connection of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace varokan::platform {

// The X keysym for a Windows virtual-key code; 0 for a code the table does not know.
// Letters give lower-case keysyms: the case comes from the Shift the viewer sends.
uint32_t keysym_for_windows_vk(uint16_t vk);

// The Windows virtual-key code of a key the window system reported as `keysym` (an X keysym
// name, "a", "Return", "F11") with the X key code `x_keycode`: the same table read the other
// way; a keysym it does not hold (a shifted sign, a letter of another layout) is taken from
// the key's unshifted symbol of the first layout. 0 when neither is known.
uint16_t windows_vk_for_key(const std::string& keysym, int x_keycode);

class InputInjector {
  public:
    virtual ~InputInjector() = default;
    // `kind` 0 move, 1 press, 2 release, 3 wheel (120 a notch, positive away from the
    // user: X buttons 4 and 5); `button` 1 left, 2 middle, 3 right; x, y screen pixels
    // (the screen is `sw` × `sh`; positions outside are left to the server, which clamps).
    // An unknown kind is a plain move. False when the server refused the event.
    virtual bool mouse(int kind, int button, int x, int y, int wheel, int sw, int sh) = 0;
    // False for a code without a keysym or a keysym without a key on this keyboard.
    virtual bool key(uint16_t vk, bool down) = 0;
};

// Throws std::runtime_error when the display cannot be opened or has no XTest.
std::unique_ptr<InputInjector> make_x11_injector(const std::string& display = "");

}  // namespace varokan::platform
