// The fiscal notice on the sale screen's message line, in its plainest form: the text in
// green for success or progress, in red for a failure. Never raises.
#include <exception>

#include "app/look/colors.h"
#include "app/main_window.h"

namespace varokan::app {

void MainWindow::_fiscal_msg(bool ok, const std::string& text) {
    try {
        till()._flash(text, ok ? COLOR_EMERALD : COLOR_RED);
    } catch (const std::exception&) {
        // A notice that cannot be shown is dropped: it never reaches the cashier.
    }
}

}  // namespace varokan::app
