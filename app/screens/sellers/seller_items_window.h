// The products with a seller bonus of their own: every product with its rule, adding
// products through the product picker, a new rule for the selected products and the rule
// taken off them. It keeps no data: each fill reads the rules and the products afresh, and
// every change is written at once.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Toplevel;
}

namespace varokan::app {

class AppContext;
class ListTable;

class SellerItemsWindow : public std::enable_shared_from_this<SellerItemsWindow> {
  public:
    // Opens the window over the main window; it keeps itself while it is open.
    static std::shared_ptr<SellerItemsWindow> _seller_items_dialog(AppContext& ctx);

    void fill();
    // The products of the selected rows, in the product list's order.
    Records sel_products() const;
    void add();
    // The picker's rows for the search `q` (trimmed, in lower case).
    Records rows(const std::string& q) const;
    void edit();
    void remove();

    ui::Toplevel* win = nullptr;
    ListTable* tree = nullptr;

  private:
    explicit SellerItemsWindow(AppContext& ctx) : ctx_(ctx) {}
    void build();
    void ask(const Records& products);
    AppContext& ctx_;
    std::shared_ptr<SellerItemsWindow> self_;
};

}  // namespace varokan::app
