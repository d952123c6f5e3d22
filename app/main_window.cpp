#include "app/main_window.h"

#include "app/screens/remote_help/remote_help.h"
#include "app/screens/branch_stock/branch_stock_dialog.h"
#include "app/screens/reservations/reservation_windows.h"
#include "app/screens/labels/label_windows.h"
#include "app/screens/scale_upload/scale_dialog.h"
#include "app/screens/products/product_list_a4_dialog.h"
#include "app/screens/sellers/seller_windows.h"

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

namespace {

// The list tables' questions: the edition mode, the view, the window's clock and bell, and
// the edition's restyling and label printing, and the window's boxes.
class WindowTableHost final : public TableHost {
  public:
    explicit WindowTableHost(MainWindow& w) : w_(w) {}
    std::string table_mode() const override { return w_.mode(); }
    std::string table_view() const override { return w_.current_view; }
    double table_clock() const override { return w_.monotonic_seconds(); }
    void table_bell() override { w_._bell(); }
    void _fast_table_look(ui::Widget* frame, ListTable& tree) override {
        w_._fast_table_look(frame, tree);
    }
    bool table_label_printing() override { return w_.table_label_printing(); }
    Dialogs& dialogs() override { return w_.dialogs(); }

  private:
    MainWindow& w_;
};

// What the look reads of the window: the palette override, the meta settings, the scaling.
class WindowLookSource final : public LookSource {
  public:
    explicit WindowLookSource(MainWindow& w) : w_(w) {}
    const std::optional<Record>& palette_override() const override { return w_.state.pal; }
    Record _get_meta(const std::string& key, const Record& default_) override {
        return w_._get_meta(key, default_);
    }
    double font_scaling() const override { return w_.scaling_factor(); }

  private:
    MainWindow& w_;
};

}  // namespace

std::unique_ptr<TableHost> window_table_host(MainWindow& window) {
    return std::make_unique<WindowTableHost>(window);
}

std::unique_ptr<LookSource> window_look_source(MainWindow& window) {
    return std::make_unique<WindowLookSource>(window);
}

MainWindow::MainWindow(const std::string& mode, Edition edition)
    : ui::RootWindow(), mode_(mode), edition_(std::move(edition)) {
    receipts_ = std::make_unique<ReceiptPrinter>(
        *this, settings, [this](const std::string& text, const std::string& name,
                                const std::string& message) {
            _show_print_failure(text, name, message);
        });
    demo = std::make_unique<DemoShop>(*this, *this, *demo_host_);
    tables_ = std::make_unique<TableKit>(*this, look(), *table_host_);
    if (edition_.make_till) till_ = edition_.make_till(*this, desk_->till_host());
    install_product_tools(*this, [this] { return dynamic_cast<ProductsScreen*>(current_screen()); });
    install_branch_stock_dialog(*this);
    install_reservation_windows(*this);
    install_stock_doc_editing();
    install_label_windows(*this);
    install_product_list_a4(*this);
    install_seller_windows(*this);
    install_scale_dialog(*this);
    // The restaurant edition brings its own product form. Every window fills or clears the
    // hooks as it is made and leaves them at its end: a window that replaces another is made
    // before the other ends, and its hooks must stay.
    if (ProductCard::has_card(mode_))
        ProductCard::install(*this);
    else
        product_windows().product_form = nullptr;
}

void MainWindow::_look_changed() {
    tables_ = std::make_unique<TableKit>(*this, look(), *table_host_);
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
