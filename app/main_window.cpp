#include "app/main_window.h"

#include "app/dialogs_service.h"
#include "store/data_store.h"

namespace varokan::app {

MainWindow::MainWindow(const std::string& mode) : ui::RootWindow(), mode_(mode) {
    tables_ = std::make_unique<TableKit>(*this, *this, *this);
}

MainWindow::~MainWindow() {
    if (ui::Tk::exists()) ui::Tk::get().set_error_report(nullptr);
}

std::unique_ptr<DataStore> MainWindow::open_local_store(const std::string& mode) const {
    return open_store(mode);
}

const Record& MainWindow::LOGIN_STYLE() const {
    static const Record none;
    return none;
}

std::string MainWindow::SETUP_NAME_HINT() const { return "məs. Bərəkət Market"; }

void MainWindow::_recv_line_extra(Record&, const Record&) const {}
void MainWindow::_recv_item_extra(const Record&, Record&) const {}
Record MainWindow::_recv_sig_extra(const Record&) const { return Record::array(); }
std::string MainWindow::_label_old_price(const Record&) const { return ""; }
void MainWindow::_recv_flash(const std::string&, const std::string&, int) {}

}  // namespace varokan::app
