// Drawing on Windows: the window and its children are redrawn and updated at once.
// (A Windows build takes the files of this folder in place of their unix/ counterparts;
// the Linux build does not compile them.)
#include <windows.h>

#include "platform/window_paint.h"

namespace varokan::platform::windows_os {

class Win32Paint : public WindowPaint {
  public:
    void flush(const NativeWindow& window) override {
        HWND hwnd = reinterpret_cast<HWND>(window.id());
        if (HWND frame = GetParent(hwnd)) hwnd = frame;
        RedrawWindow(hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        UpdateWindow(hwnd);
    }
};

WindowPaint& window_paint() {
    static Win32Paint paint;
    return paint;
}

}  // namespace varokan::platform::windows_os
