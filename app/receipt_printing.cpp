// The receipt printer of this computer as the window uses it: plain receipt text, the shop
// logo and social lines of a receipt, and the cash drawer.
#include <string>
#include <vector>

#include "app/main_window.h"

namespace varokan::app {

void MainWindow::_open_drawer(bool, ui::Widget*) {}

std::string MainWindow::_receipt_logo(int) { return {}; }

std::vector<devices::EscposLine> MainWindow::_receipt_social_lines(int, bool) { return {}; }

bool MainWindow::_print_text(const std::string&, const std::string&, ui::Widget*) {
    return false;
}

}  // namespace varokan::app
