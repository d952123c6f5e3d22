// The payments of one supplier ("Ödənişlər — <name>"), where an administrator finds a wrong
// payment and corrects or deletes it: the separate supplier payments and the amounts paid
// with goods receipts in one table, newest first, a receipt amount far above its receipt's
// total in red, and a footer with the count and the sum of the rows shown.
//
// The window is modal over the main window. It reads the store when it opens and after
// each correction (`after_change`, which also refreshes the suppliers screen); nothing else
// refills it. Store failures go to the window's general handling of errors.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/kits/open_now.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;
class PaymentCorrections;

class SupplierPaymentsWindow : public OpenNow<SupplierPaymentsWindow> {
  public:
    static constexpr const char* TITLE = "Ödənişlər";
    static constexpr int WIDTH = 820, HEIGHT = 540;

    // Opens the window for the supplier `sid` and returns at once: nothing for an id of no
    // supplier, only a message for a user who is not an administrator. The window keeps
    // itself while it is open; the handle is for tests that look at it.
    static std::shared_ptr<SupplierPaymentsWindow> open(AppContext& ctx, const Record& sid);
    ~SupplierPaymentsWindow();

    // Reads both lists from the store, refills the table (keeping the selection of rows
    // still listed) and rewrites the footer.
    void fill();
    // After a correction: fill, then the suppliers screen from the store.
    void after_change();
    // The correction and deletion of the chosen row.
    void edit();
    void remove();
    void close();

    const Record& sup() const { return sup_; }

    // The window's widgets; null once it has closed.
    ui::Toplevel* win = nullptr;
    ListTable* tree = nullptr;
    ui::Label* footer = nullptr;
    ui::Button* edit_btn = nullptr;
    ui::Button* delete_btn = nullptr;
    ui::Button* close_btn = nullptr;

  private:
    SupplierPaymentsWindow(AppContext& ctx, Record sup);
    void build();
    void build_buttons(ui::Widget* card);
    void bind_keys();

    AppContext& ctx_;
    Record sup_;
    std::unique_ptr<PaymentCorrections> corrections_;
    std::shared_ptr<SupplierPaymentsWindow> self_;  // held while the window is open
};

}  // namespace varokan::app
