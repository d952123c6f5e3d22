// The product movement ledger window: one product's goods receipts, sales, refunded sales
// and stock documents, newest first, each with the stock balance after it, the totals in
// and out, the current stock and the opening balance no document explains; a negative
// stock is explained with the movement that first took it below zero. Read-only; a
// snapshot read when it opens. A store that cannot give the ledger shows the reason and
// no window opens.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/kits/held_window.h"
#include "app/kits/open_now.h"
#include "store/record.h"

namespace varokan::ui {
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class ProductLedgerWindow : public std::enable_shared_from_this<ProductLedgerWindow>,
                            public OpenNow<ProductLedgerWindow> {
  public:
    static constexpr const char* ERROR_TITLE = "Malın hərəkəti";

    // Opens the ledger of `pid` titled with `name` and returns at once; null when the
    // store failed.
    static std::shared_ptr<ProductLedgerWindow> _product_ledger_window(AppContext& ctx, const std::string& pid,
                                                                       const std::string& name);
    void close();

    ui::Toplevel* win = nullptr;
    ui::Label* summary = nullptr;
    ui::Label* explanation = nullptr;
    ListTable* tree = nullptr;

  private:
    explicit ProductLedgerWindow(AppContext& ctx) : ctx_(ctx) {}
    void build(const std::string& name, const Record& ledger);

    AppContext& ctx_;
    HeldWindow held_;
};

}  // namespace varokan::app
