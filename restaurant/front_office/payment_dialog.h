// The payment dialog "Ödəniş": the bill's table, number, total and breakdown; the method
// (cash, card or mixed); the amount the guest hands over with quick-amount buttons and a
// live change or shortfall line; the card share of a mixed payment; the receipt switch;
// and the confirmation, which pays the bill in the store and returns to the hall floor
// with a closing note (or hands that note to the caller).
//
// The dialog returns at once when opened: its outcome reaches the caller only through
// `on_cancel`, `after_paid`, or the floor. A payment is made once: after the store has
// taken it the dialog confirms nothing more, and the store call carries one sale id for
// the dialog's life so that a call repeated by any road records no second sale.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "app/kits/widget_ref.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class SegmentedButton;
class Switch;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fo {

class FrontOffice;

class PaymentDialog {
  public:
    using OnCancel = std::function<void()>;
    using AfterPaid = std::function<void(const std::string& message)>;

    // `o` is the bill as the store returned it just before, `who` the staff member who
    // takes the money (handed to the store unchanged, with this terminal's id).
    PaymentDialog(FrontOffice& fo, Record o, Record who, OnCancel on_cancel = {},
                  AfterPaid after_paid = {});
    // Runs once when the dialog has ended, paid or not, after the caller's callbacks.
    void on_end(std::function<void()> fn) { on_end_ = std::move(fn); }
    ~PaymentDialog();
    PaymentDialog(const PaymentDialog&) = delete;
    PaymentDialog& operator=(const PaymentDialog&) = delete;

    // Builds the window, lays out the cash method and shows it centred; returns at once.
    void open();

    // Lays out the amount area for the chosen method, then refreshes the change line.
    void mode();
    // Refreshes the change line from the entries.
    void upd();
    // Closes the dialog without payment and runs `on_cancel` once.
    void cancel();
    // Closes a window still open without running `on_cancel` (a newer dialog takes over).
    void drop();
    // Checks the amounts, pays the bill, closes the dialog, prints the receipt when the
    // switch is on and shows the floor with the closing note (or gives it to `after_paid`).
    // A refusal is written into the error line and leaves the dialog open.
    void confirm();

    // ----- What the dialog shows (valid while `window()` is not null) -----
    ui::Toplevel* window() const;
    std::string method() const;
    double total() const { return total_; }
    bool paid() const { return paid_; }
    ui::SegmentedButton* method_sel = nullptr;
    ui::Entry* given = nullptr;
    ui::Entry* card_e = nullptr;
    ui::Label* change = nullptr;
    ui::Widget* quick = nullptr;
    ui::Label* err = nullptr;
    ui::Switch* print_sw = nullptr;
    ui::Button* ok_btn = nullptr;

  private:
    void build_header(ui::Widget* body);
    void build_method(ui::Widget* body);
    void build_amounts(ui::Widget* body);
    void build_buttons(ui::Widget* body);
    void bind_keys();
    void cash_layout();
    void mixed_layout();
    void card_layout();
    void fill_quick();
    void focus_later(ui::Entry* entry);
    // The store's payment; the paid bill, or none after a refusal (written in the error line).
    Record pay(const std::string& method);
    void finish(const Record& paid);
    std::string closing_message(const Record& paid) const;
    void ended();
    // The guest receipt of the paid bill.
    void print_receipt(const Record& paid);
    // The cash drawer for a payment with a cash part, when this computer has one.
    void open_drawer(const Record& paid);

    FrontOffice& fo_;
    Record o_, who_;
    OnCancel on_cancel_;
    AfterPaid after_paid_;
    std::function<void()> on_end_;
    double total_ = 0.0;
    std::string sale_id_;  // one sale for the dialog's life, however often it is sent
    bool paid_ = false;
    bool busy_ = false;  // the store call is running
    app::WidgetRef win_;
    ui::Widget* area_ = nullptr;
    ui::Label* caption_ = nullptr;
    ui::Label* hint_ = nullptr;
};

}  // namespace varokan::restaurant::fo
