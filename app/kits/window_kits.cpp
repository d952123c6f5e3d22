// The main window's widget kits, made on first use: menus open as its windows, in its look,
// with its line icons.
#include "app/kits/window_kits.h"

#include "app/main_window.h"

namespace varokan::app {

WindowKits& MainWindow::kits() {
    if (!kits_) {
        kits_ = std::make_unique<WindowKits>(
            *this, look(), [this](const std::string& kind, const std::string& color, int size) {
                return icons()._ico(kind, color, size);
            });
        kits_->suggest().page_area = [this] { return content; };
    }
    return *kits_;
}

}  // namespace varokan::app
