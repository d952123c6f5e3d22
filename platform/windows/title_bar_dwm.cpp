// The title bar on Windows: the desktop window manager draws it light unless the window
// carries the dark-mode attribute, which is set here to follow the appearance.
// (A Windows build takes the files of this folder in place of their unix/ counterparts;
// the Linux build does not compile them.)
#include <dwmapi.h>
#include <windows.h>

#include "platform/title_bar.h"

namespace varokan::platform::windows_os {

class DwmTitleBar : public TitleBar {
  public:
    void _windows_set_titlebar_color(const NativeWindow& window,
                                     const std::string& color_mode) override {
        try {
            HWND frame = GetParent(reinterpret_cast<HWND>(window.id()));
            BOOL value = titlebar_value(color_mode);
            set_dark_titlebar_attribute([&](int attribute) {
                return DwmSetWindowAttribute(frame, attribute, &value, sizeof value) == 0;
            });
            // Redraw the frame in its new colour; position, size and stacking stay.
            SetWindowPos(frame, nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        } catch (...) {
            // Only the title bar keeps its old colour.
        }
    }
};

TitleBar& title_bar() {
    static DwmTitleBar bar;
    return bar;
}

}  // namespace varokan::platform::windows_os
