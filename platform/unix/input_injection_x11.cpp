#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "platform/input_injection.h"

namespace varokan::platform {

namespace {

struct VkKeysym {
    uint16_t vk;
    uint32_t keysym;
};

// Named keys; letters, digits, function keys and the keypad digits are ranges (below).
constexpr VkKeysym kVkKeysyms[] = {
    {0x08, XK_BackSpace},   {0x09, XK_Tab},          {0x0C, XK_Clear},
    {0x0D, XK_Return},      {0x10, XK_Shift_L},      {0x11, XK_Control_L},
    {0x12, XK_Alt_L},       {0x13, XK_Pause},        {0x14, XK_Caps_Lock},
    {0x1B, XK_Escape},      {0x20, XK_space},        {0x21, XK_Prior},
    {0x22, XK_Next},        {0x23, XK_End},          {0x24, XK_Home},
    {0x25, XK_Left},        {0x26, XK_Up},           {0x27, XK_Right},
    {0x28, XK_Down},        {0x2C, XK_Print},        {0x2D, XK_Insert},
    {0x2E, XK_Delete},      {0x5B, XK_Super_L},      {0x5C, XK_Super_R},
    {0x5D, XK_Menu},        {0x6A, XK_KP_Multiply},  {0x6B, XK_KP_Add},
    {0x6C, XK_KP_Separator}, {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal},
    {0x6F, XK_KP_Divide},   {0x90, XK_Num_Lock},     {0x91, XK_Scroll_Lock},
    {0xA0, XK_Shift_L},     {0xA1, XK_Shift_R},      {0xA2, XK_Control_L},
    {0xA3, XK_Control_R},   {0xA4, XK_Alt_L},        {0xA5, XK_Alt_R},
    {0xBA, XK_semicolon},   {0xBB, XK_equal},        {0xBC, XK_comma},
    {0xBD, XK_minus},       {0xBE, XK_period},       {0xBF, XK_slash},
    {0xC0, XK_grave},       {0xDB, XK_bracketleft},  {0xDC, XK_backslash},
    {0xDD, XK_bracketright}, {0xDE, XK_apostrophe},  {0xE2, XK_less},
};

class X11Injector : public InputInjector {
  public:
    explicit X11Injector(const std::string& name) {
        dpy_ = XOpenDisplay(name.empty() ? nullptr : name.c_str());
        if (!dpy_)
            throw std::runtime_error("X ekranı açılmadı");
        int ev, err, major, minor;
        if (!XTestQueryExtension(dpy_, &ev, &err, &major, &minor)) {
            XCloseDisplay(dpy_);
            throw std::runtime_error("X serverində XTest yoxdur");
        }
    }
    ~X11Injector() override { XCloseDisplay(dpy_); }

    bool mouse(int kind, int button, int x, int y, int wheel, int, int) override {
        bool ok = XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
        if ((kind == 1 || kind == 2) && button >= 1 && button <= 3)
            ok = XTestFakeButtonEvent(dpy_, button, kind == 1, CurrentTime) && ok;
        else if (kind == 3 && wheel != 0) {
            unsigned b = wheel > 0 ? 4 : 5;
            int notches = std::max(1, std::abs(wheel) / 120);
            for (int i = 0; i < notches; ++i)
                ok = XTestFakeButtonEvent(dpy_, b, True, CurrentTime) &&
                     XTestFakeButtonEvent(dpy_, b, False, CurrentTime) && ok;
        }
        XFlush(dpy_);
        return ok;
    }

    bool key(uint16_t vk, bool down) override {
        uint32_t sym = keysym_for_windows_vk(vk);
        if (!sym)
            return false;
        KeyCode code = XKeysymToKeycode(dpy_, sym);
        if (!code)
            return false;
        bool ok = XTestFakeKeyEvent(dpy_, code, down, CurrentTime);
        XFlush(dpy_);
        return ok;
    }

  private:
    Display* dpy_ = nullptr;
};

}  // namespace

uint32_t keysym_for_windows_vk(uint16_t vk) {
    if (vk >= 0x41 && vk <= 0x5A)
        return XK_a + (vk - 0x41);
    if (vk >= 0x30 && vk <= 0x39)
        return XK_0 + (vk - 0x30);
    if (vk >= 0x60 && vk <= 0x69)
        return XK_KP_0 + (vk - 0x60);
    if (vk >= 0x70 && vk <= 0x87)
        return XK_F1 + (vk - 0x70);
    for (const VkKeysym& e : kVkKeysyms)
        if (e.vk == vk)
            return e.keysym;
    return 0;
}

namespace {

uint16_t windows_vk_for_keysym(uint32_t sym) {
    if (sym >= XK_a && sym <= XK_z)
        return static_cast<uint16_t>(0x41 + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z)
        return static_cast<uint16_t>(0x41 + (sym - XK_A));
    if (sym >= XK_0 && sym <= XK_9)
        return static_cast<uint16_t>(0x30 + (sym - XK_0));
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return static_cast<uint16_t>(0x60 + (sym - XK_KP_0));
    if (sym >= XK_F1 && sym <= XK_F24)
        return static_cast<uint16_t>(0x70 + (sym - XK_F1));
    if (sym == XK_ISO_Left_Tab)
        return 0x09;
    for (const VkKeysym& e : kVkKeysyms)
        if (e.keysym == sym)
            return e.vk;
    return 0;
}

// The unshifted symbol of `code` in the first layout, through a display connection of this
// lookup's own (opened once, kept for the process).
uint32_t base_keysym(int code) {
    static std::mutex m;
    static Display* dpy = XOpenDisplay(nullptr);
    std::lock_guard<std::mutex> hold(m);
    if (!dpy || code < 8 || code > 255)
        return 0;
    return static_cast<uint32_t>(XkbKeycodeToKeysym(dpy, static_cast<KeyCode>(code), 0, 0));
}

}  // namespace

uint16_t windows_vk_for_key(const std::string& keysym, int x_keycode) {
    KeySym sym = keysym.empty() ? NoSymbol : XStringToKeysym(keysym.c_str());
    if (uint16_t vk = sym != NoSymbol ? windows_vk_for_keysym(static_cast<uint32_t>(sym)) : 0)
        return vk;
    return windows_vk_for_keysym(base_keysym(x_keycode));
}

std::unique_ptr<InputInjector> make_x11_injector(const std::string& display) {
    return std::make_unique<X11Injector>(display);
}

}  // namespace varokan::platform
