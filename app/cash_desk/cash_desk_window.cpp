// The window's cash-desk services that live in screen modules: each call is handed on.
#include "app/main_window.h"
#include "app/screens/history/refund_shift.h"
#include "app/screens/receipt/receipt_window.h"
#include "app/screens/shift_report/shift_report_window.h"

namespace varokan::app {

void MainWindow::_show_receipt(const Record& sale) { open_receipt_window(*this, sale); }

std::string MainWindow::_receipt_logo_png() {
    return receipt_printer()._receipt_logo_png();
}

void MainWindow::_show_shift_report(const Record& shift, const Record& summ, bool final) {
    open_shift_report(*this, shift, summ, final);
}

std::optional<Record> MainWindow::_refund_shift_id(const Record& sale) {
    return choose_refund_shift(*this, sale);
}

}  // namespace varokan::app
