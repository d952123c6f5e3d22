// The window's side of its receipt printer: a document that reached no printer is told in
// the printer's box.
#include "app/main_window.h"

namespace varokan::app {

void MainWindow::_show_print_failure(const std::string&, const std::string&,
                                     const std::string& message) {
    receipt_printer()._print_failure_box(message);
}

}  // namespace varokan::app
