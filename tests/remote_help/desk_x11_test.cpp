// Capture and injected input on a private Xvfb: a window of known colours read back through
// shared memory, the pointer's image drawn in only when asked, keys typed through XTest
// read back as text in a test window, pointer moves, clicks and wheel turns seen there.
#include <gtest/gtest.h>

#include <cstdint>
// After gtest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <chrono>
#include <thread>

#include "platform/input_injection.h"
#include "platform/screen_grab.h"
#include "platform/virtual_display.h"

namespace varokan::platform {
namespace {

class DeskX11 : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        screen_ = new VirtualDisplay;
        if (!screen_->start("800x600x24"))
            GTEST_SKIP() << "Xvfb did not start";
    }
    static void TearDownTestSuite() {
        delete screen_;
        screen_ = nullptr;
    }
    void SetUp() override {
        if (!screen_ || !screen_->running())
            GTEST_SKIP();
        dpy_ = XOpenDisplay(screen_->display().c_str());
        ASSERT_NE(dpy_, nullptr);
    }
    void TearDown() override {
        if (dpy_)
            XCloseDisplay(dpy_);
    }

    // A mapped window at (x, y) filled with `rgb`, listening for keys and buttons.
    Window window(int x, int y, int w, int h, unsigned long rgb) {
        Window win = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), x, y, w, h, 0, 0, rgb);
        XSetWindowAttributes attrs;
        attrs.override_redirect = True;
        XChangeWindowAttributes(dpy_, win, CWOverrideRedirect, &attrs);
        XSelectInput(dpy_, win, KeyPressMask | ButtonPressMask | ButtonReleaseMask | ExposureMask);
        XMapRaised(dpy_, win);
        XSync(dpy_, False);
        XEvent ev;
        XWindowEvent(dpy_, win, ExposureMask, &ev);
        return win;
    }

    // Every event of `win` that arrives within `ms`.
    // The window's key and button events within `ms`, or as soon as `want` of them came (a
    // busy machine delivers them late).
    std::vector<XEvent> events(Window win, int ms, std::size_t want = SIZE_MAX) {
        std::vector<XEvent> out;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until && out.size() < want) {
            XEvent ev;
            while (XCheckWindowEvent(dpy_, win, KeyPressMask | ButtonPressMask | ButtonReleaseMask, &ev))
                out.push_back(ev);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return out;
    }

    static VirtualDisplay* screen_;
    Display* dpy_ = nullptr;
};

VirtualDisplay* DeskX11::screen_ = nullptr;

void expect_pixel(const RgbImage& img, int x, int y, std::array<int, 3> rgb) {
    const uint8_t* p = img.at(x, y);
    EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), rgb) << "at " << x << "," << y;
}

TEST_F(DeskX11, GrabReadsTheScreenAtItsSize) {
    window(0, 0, 800, 600, 0x14281E);
    window(41, 100, 101, 101, 0x16A34A);
    XWarpPointer(dpy_, None, DefaultRootWindow(dpy_), 0, 0, 0, 0, 700, 500);
    XSync(dpy_, False);
    auto grabber = make_x11_grabber(screen_->display());
    RgbImage img = grabber->grab(false);
    ASSERT_EQ(img.width, 800);
    ASSERT_EQ(img.height, 600);
    expect_pixel(img, 41, 100, {0x16, 0xA3, 0x4A});
    expect_pixel(img, 141, 200, {0x16, 0xA3, 0x4A});
    expect_pixel(img, 142, 200, {0x14, 0x28, 0x1E});
    expect_pixel(img, 40, 100, {0x14, 0x28, 0x1E});
    // A second grab reuses the set-up and sees a change.
    window(300, 300, 10, 10, 0xFF0000);
    expect_pixel(grabber->grab(false), 305, 305, {0xFF, 0, 0});
}

TEST_F(DeskX11, PointerIsDrawnOnlyWhenAsked) {
    window(0, 0, 800, 600, 0x000000);
    XDefineCursor(dpy_, DefaultRootWindow(dpy_), XCreateFontCursor(dpy_, 68 /* left_ptr */));
    XWarpPointer(dpy_, None, DefaultRootWindow(dpy_), 0, 0, 0, 0, 400, 300);
    XSync(dpy_, False);
    auto grabber = make_x11_grabber(screen_->display());
    auto lit = [](const RgbImage& img) {
        int n = 0;
        for (int y = 280; y < 330; ++y)
            for (int x = 380; x < 430; ++x)
                n += img.at(x, y)[0] + img.at(x, y)[1] + img.at(x, y)[2] > 0;
        return n;
    };
    EXPECT_EQ(lit(grabber->grab(false)), 0);
    EXPECT_GT(lit(grabber->grab(true)), 10);
}

TEST_F(DeskX11, KeysTypedByVirtualKeyArriveAsText) {
    Window win = window(100, 100, 200, 100, 0xFFFFFF);
    XSetInputFocus(dpy_, win, RevertToParent, CurrentTime);
    XSync(dpy_, False);
    auto inject = make_x11_injector(screen_->display());
    // Shift+H, i, 1, space, Shift+minus is left out (layout-dependent), period.
    const std::vector<std::pair<uint16_t, bool>> keys = {
        {0x10, true}, {0x48, true}, {0x48, false}, {0x10, false}, {0x49, true}, {0x49, false},
        {0x31, true}, {0x31, false}, {0x20, true}, {0x20, false}, {0xBE, true}, {0xBE, false},
        {0x0D, true}, {0x0D, false}};
    for (auto [vk, down] : keys)
        EXPECT_TRUE(inject->key(vk, down)) << vk;
    EXPECT_FALSE(inject->key(0xFF, true)) << "a code without a keysym";
    std::string text;
    std::vector<KeySym> syms;
    for (XEvent& ev : events(win, 3000, 7)) {  // seven key presses, Shift and Return among them
        if (ev.type != KeyPress)
            continue;
        char buf[8];
        KeySym sym;
        int n = XLookupString(&ev.xkey, buf, sizeof buf, &sym, nullptr);
        syms.push_back(sym);
        if (sym != XK_Return)
            text.append(buf, n);
    }
    EXPECT_EQ(text, "Hi1 .");
    ASSERT_FALSE(syms.empty());
    EXPECT_EQ(syms.back(), static_cast<KeySym>(XK_Return));
}

TEST_F(DeskX11, MouseMovesClicksAndWheelTurns) {
    Window win = window(200, 150, 300, 200, 0xFFFFFF);
    auto inject = make_x11_injector(screen_->display());
    EXPECT_TRUE(inject->mouse(0, 0, 321, 222, 0, 800, 600));
    XSync(dpy_, False);
    Window root_ret, child;
    int rx, ry, wx, wy;
    unsigned mask;
    XQueryPointer(dpy_, DefaultRootWindow(dpy_), &root_ret, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(rx, 321);
    EXPECT_EQ(ry, 222);
    struct Step {
        int kind, button, wheel;
        std::vector<std::pair<int, unsigned>> seen;  // event type, button
    };
    const std::vector<Step> steps = {
        {1, 3, 0, {{ButtonPress, 3}}},
        {2, 3, 0, {{ButtonRelease, 3}}},
        {3, 0, -240, {{ButtonPress, 5}, {ButtonRelease, 5}, {ButtonPress, 5}, {ButtonRelease, 5}}},
        {3, 0, 120, {{ButtonPress, 4}, {ButtonRelease, 4}}},
        {1, 7, 0, {}},  // an unknown button is a plain move
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind * 10 + s.button);
        EXPECT_TRUE(inject->mouse(s.kind, s.button, 250, 180, s.wheel, 800, 600));
        std::vector<std::pair<int, unsigned>> got;
        const bool none = s.seen.empty();
        for (XEvent& ev : events(win, none ? 150 : 3000, none ? SIZE_MAX : s.seen.size())) {
            got.push_back({ev.type, ev.xbutton.button});
            EXPECT_EQ(ev.xbutton.x, 50);
            EXPECT_EQ(ev.xbutton.y, 30);
        }
        EXPECT_EQ(got, s.seen);
    }
}

TEST_F(DeskX11, WaylandSessionGetsNoGrabber) {
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    EXPECT_THROW(make_x11_grabber(screen_->display()), std::runtime_error);
    setenv("XDG_SESSION_TYPE", "x11", 1);
    EXPECT_NO_THROW(make_x11_grabber(screen_->display()));
    unsetenv("XDG_SESSION_TYPE");
}

TEST(DeskKeysyms, TableCoversTheWireCodes) {
    const std::vector<std::pair<uint16_t, uint32_t>> table = {
        {0x41, XK_a},       {0x5A, XK_z},         {0x30, XK_0},    {0x39, XK_9},
        {0x70, XK_F1},      {0x87, XK_F24},       {0x60, XK_KP_0}, {0x6F, XK_KP_Divide},
        {0x25, XK_Left},    {0x2E, XK_Delete},    {0x11, XK_Control_L}, {0xA3, XK_Control_R},
        {0xA5, XK_Alt_R},   {0x5B, XK_Super_L},   {0xDE, XK_apostrophe}, {0x0D, XK_Return},
        {0x00, 0},          {0x07, 0},            {0xFF, 0},
    };
    for (auto [vk, sym] : table)
        EXPECT_EQ(keysym_for_windows_vk(vk), sym) << vk;
}

}  // namespace
}  // namespace varokan::platform
