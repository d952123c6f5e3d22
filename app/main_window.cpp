#include "app/main_window.h"

#include "app/dialogs/dialogs_service.h"
#include "app/screens/pos/till_host.h"
#include "app/screens/product_card/product_card.h"
#include "app/screens/product_groups/product_tools.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "store/data_store.h"
#include "store/store_interface.h"

namespace varokan::app {

MainWindow::MainWindow(const std::string& mode, Edition edition)
    : ui::RootWindow(), mode_(mode), edition_(std::move(edition)) {
    receipts_ = std::make_unique<ReceiptPrinter>(
        *this, settings, [this](const std::string& text, const std::string& name,
                                const std::string& message) {
            _show_print_failure(text, name, message);
        });
    tables_ = std::make_unique<TableKit>(*this, look(), *this);
    if (edition_.make_till) till_ = edition_.make_till(*this, desk_->till_host());
    install_product_tools(*this, [this] { return dynamic_cast<ProductsScreen*>(current_screen()); });
    install_stock_doc_editing();
    // The restaurant edition brings its own product form. Every window fills or clears the
    // hooks as it is made and leaves them at its end: a window that replaces another is made
    // before the other ends, and its hooks must stay.
    if (ProductCard::has_card(mode_))
        ProductCard::install(*this);
    else
        product_windows().product_form = nullptr;
}

void MainWindow::_look_changed() {
    tables_ = std::make_unique<TableKit>(*this, look(), *this);
    kits_.reset();
}

MainWindow::~MainWindow() {
    if (ui::Tk::exists()) ui::Tk::get().set_error_report(nullptr);
    // A register job still under way writes its journal record before the program ends.
    desk_.reset();
}

void MainWindow::set_desk(std::unique_ptr<WindowDesk> desk) {
    desk->take_over(*desk_);
    desk_ = std::move(desk);
}

std::unique_ptr<StoreInterface> MainWindow::replace_store(std::unique_ptr<StoreInterface> next) {
    std::swap(store, next);
    return next;
}

uint64_t MainWindow::store_generation() const {
    return shop_store() ? shop_store()->generation() : 0;
}

std::unique_ptr<DataStore> MainWindow::open_local_store(const std::string& mode) const {
    return open_store(mode);
}

Record MainWindow::_get_meta(const std::string& key, const Record& default_) {
    return store ? store->get_meta(key, default_) : default_;
}

void MainWindow::_set_meta(const std::string& key, const Record& value) {
    if (store) store->set_meta(key, value);
}

}  // namespace varokan::app
