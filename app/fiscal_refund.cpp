// The fiscal register's side of refunds: whether sending is on, the kept fiscal manager and
// the refund receipt sent in the background.
#include <stdexcept>

#include "app/main_window.h"
#include "devices/fiscal/fiscal_manager.h"

namespace varokan::app {

bool MainWindow::_fiscal_on() { return false; }

fiscal::FiscalManager& MainWindow::_fiscal() {
    if (!_fiscal_manager) throw std::logic_error("fiscal manager not made yet");
    return *_fiscal_manager;
}

void MainWindow::_fiscal_refund(const std::string& refund_id, const Record& parent_sale,
                                const Record& items) {
    (void)refund_id;
    (void)parent_sale;
    (void)items;
}

}  // namespace varokan::app
