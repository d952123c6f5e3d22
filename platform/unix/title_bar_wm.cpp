// The title bar on X11: the window manager draws it in its own colours, which follow the
// desktop's theme and not the program's, so there is nothing to set.
#include "platform/title_bar.h"
#include "platform/unix/unix_facilities.h"

namespace varokan::platform::unix_os {

namespace {

class WindowManagerTitleBar : public TitleBar {
  public:
    void _windows_set_titlebar_color(const NativeWindow&, const std::string&) override {}
};

}  // namespace

TitleBar& title_bar() {
    static WindowManagerTitleBar bar;
    return bar;
}

}  // namespace varokan::platform::unix_os
