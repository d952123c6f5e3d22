// The payment dialog's bonus row and its customer pickers: part or all of a sale paid from
// the customer's bonus balance, and the customer of the sale chosen without leaving the
// dialog, for the bonus and for a credit sale.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>

#include "app/screens/pos/payment_dialog.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

// What the bonus row and the pickers ask of the dialog they live in.
class PaymentDialogPort {
  public:
    PaymentDialogPort() = default;
    // A copy is another dialog, with a lifetime of its own.
    PaymentDialogPort(const PaymentDialogPort&) {}
    PaymentDialogPort& operator=(const PaymentDialogPort&) { return *this; }
    virtual ~PaymentDialogPort() = default;
    // The dialog window still exists (a picker may call back after it closed).
    virtual bool alive() = 0;
    // The amount due now; the dialog shows it in its large amount.
    virtual void set_total(double total) = 0;
    // The result and hint lines computed again.
    virtual void calc() = 0;
    // The layout of the selected method again (ends with calc).
    virtual void show() = 0;
    virtual void grab() = 0;
    virtual void release_grab() = 0;
    virtual void bell() = 0;
    // The dialog's credit context, changed in place by the pickers; none: no credit.
    virtual std::optional<CreditContext>& credit() = 0;

    // Expires when this object goes: a picker that calls back later than the dialog lived
    // touches nothing of it.
    std::weak_ptr<const void> lifetime() const { return token_; }

  private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

class PaymentBonusRow {
  public:
    // `bon` is the dialog's bonus amount, which the row writes.
    PaymentBonusRow(PaymentHost& host, PaymentDialogPort& dialog, const BonusContext& ctx, double& bon);

    // Builds the row, `width` logical pixels wide, in `card` (its widgets below), binds
    // Enter of the entry to bapply and runs brefresh once.
    void build(ui::Frame* card, int width);
    void brefresh();
    void bset(double v);
    void bapply();
    void bpick();

    ui::Frame* brow = nullptr;
    ui::Label* blbl = nullptr;
    ui::Button* bbtn = nullptr;
    ui::Entry* bent = nullptr;

  private:
    // The most the sale's customer may use now, to the qəpik (0 without a customer).
    double usable_max();
    void show_entry(bool on);
    void fit_label();

    int width_ = 0;
    PaymentHost& host_;
    PaymentDialogPort& dialog_;
    BonusContext ctx_;
    double& bon_;
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

// The credit method's customer picker ("Nisyə — müştərini seçin").
void pick_credit_customer(PaymentHost& host, PaymentDialogPort& dialog);
// What both pickers do with the chosen customer `c`; the bonus picker passes its row.
void payment_customer_picked(PaymentHost& host, PaymentDialogPort& dialog, const Record& c,
                             PaymentBonusRow* bonus_row);

}  // namespace varokan::app
