// The window's receipt printing: each call of the cash desk is handed on to the window's
// receipt printer; a document that reached no printer is told in the printer's box.
#include "app/main_window.h"

namespace varokan::app {

bool MainWindow::_print_text(const std::string& text, const std::string& name, ui::Widget*) {
    return receipt_printer()._print_text(text, name);
}

bool MainWindow::_print_receipt(const Record& sale, ui::Widget* parent) {
    return receipt_printer()._print_receipt(sale, parent);
}

ReceiptSources MainWindow::receipt_sources() { return receipt_printer().receipt_sources(); }

void MainWindow::_show_print_failure(const std::string&, const std::string&,
                                     const std::string& message) {
    receipt_printer()._print_failure_box(message);
}

}  // namespace varokan::app
