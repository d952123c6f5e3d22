// The payment edit dialog ("Ödənişi düzəlt"): corrects the amount, the method and the note
// of one payment made to a supplier; its supplier and date stay. The store applies the
// rules of a payment taken from the safe (it stays cash, its safe move follows the amount)
// and shows its refusal in the dialog's red line, which keeps what was typed. A saved
// correction writes the dialog's audit row beside the store's, refreshes the documents
// journal and calls back the opener.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/kits/open_now.h"
#include "store/payment_methods.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class SegmentedButton;
class Toplevel;
class Variable;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class PaymentEditDialog : public OpenNow<PaymentEditDialog> {
  public:
    static constexpr const char* TITLE = "Ödənişi düzəlt";
    static constexpr int WIDTH = 420;
    static constexpr PaymentMethod METHODS[] = {PaymentMethod::Cash, PaymentMethod::Card,
                                                PaymentMethod::Transfer};

    // Opens the dialog for the payment `pid` over the main window and returns at once;
    // nothing when the store has no such payment. `on_saved` (may be empty) runs after a
    // successful save, once the dialog has closed. The handle is for tests.
    static std::shared_ptr<PaymentEditDialog> _payment_edit_dialog(AppContext& ctx,
                                                                   const std::string& pid,
                                                                   std::function<void()> on_saved);
    ~PaymentEditDialog();

    // Hands amount, method and note to the store; closes, audits and calls back, or shows
    // the store's message and stays open.
    void save();
    void close();
    // The method the dialog will save: the stored one until a choice is picked.
    std::string method() const;

    // The dialog's widgets; null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::Entry* amount = nullptr;
    ui::SegmentedButton* methods = nullptr;
    ui::Entry* note = nullptr;
    ui::Label* error = nullptr;
    ui::Button* save_btn = nullptr;

  private:
    PaymentEditDialog(AppContext& ctx, Record payment, std::function<void()> on_saved);
    void build();
    void build_fields(ui::Widget* card);

    AppContext& ctx_;
    Record payment_;  // as read at opening; its amount is the old one of the audit row
    std::function<void()> on_saved_;
    std::unique_ptr<ui::Variable> method_;
    std::string grab_before_;  // the window that held the grab before this dialog
    std::shared_ptr<PaymentEditDialog> self_;
};

}  // namespace varokan::app
