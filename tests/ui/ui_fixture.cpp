/*
 * Gives each test a new root window and turns helper calls into Tk events, Tk queries and reads of
 * the screen. The mouse helpers settle after their events, so handlers and redraws are done when
 * they return. Pictures and pixels come from the X server by window id, after a settle of their
 * own.
 */
#include "tests/ui/ui_fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <filesystem>

#include "platform/screen_capture.h"
#include "tests/ui/screenshot_folder.h"

namespace varokan::ui::testing {

void UiTest::SetUp() {
    // Set before the root exists, which also undoes a mode left by an earlier test.
    set_appearance_mode("light");
    load_theme("green");
    root = std::make_unique<RootWindow>();
    root->geometry("900x600+0+0");
    settle();
}

void UiTest::TearDown() {
    // The root goes while its interpreter is still there.
    root.reset();
    Tk::shutdown();
}

void UiTest::settle() {
    Tk::get().update();
    Tk::get().update_idletasks();
}

void UiTest::mouse(const std::string& path, const std::string& event, int x, int y) {
    tk({"event", "generate", path, event, "-x", x, "-y", y});
    settle();
}

void UiTest::enter(const std::string& path) { mouse(path, "<Enter>", 3, 3); }
void UiTest::leave(const std::string& path) { mouse(path, "<Leave>", -1, -1); }

void UiTest::click(const std::string& path, int x, int y) {
    tk({"event", "generate", path, "<ButtonPress-1>", "-x", x, "-y", y, "-button", 1});
    tk({"event", "generate", path, "<ButtonRelease-1>", "-x", x, "-y", y, "-button", 1});
    settle();
}

std::string UiTest::screenshot(const std::string& name) {
    std::filesystem::path out = varokan::testing::screenshot_folder() / (name + ".png");
    settle();
    const std::string id = tk({"winfo", "id", "."});
    platform::capture_png(std::stoull(id, nullptr, 16), out.string());
    return out.string();
}

std::string UiTest::pixel(const std::string& path, int x, int y) {
    settle();
    Display* dpy = XOpenDisplay(nullptr);
    const unsigned long id = std::stoul(tk({"winfo", "id", path}), nullptr, 16);
    XImage* img = XGetImage(dpy, id, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = img ? XGetPixel(img, 0, 0) : 0;
    if (img) XDestroyImage(img);
    XCloseDisplay(dpy);
    char buf[8];
    // Takes eight bits a channel with red highest: 0x2cc985 gives "#2cc985", seven characters and
    // the closing zero.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int((p >> 16) & 255), int((p >> 8) & 255),
                  int(p & 255));
    return buf;
}

}  // namespace varokan::ui::testing
