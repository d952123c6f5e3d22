// The till's debt payment "Borc ödənişi": a customer who owes for earlier credit sales pays
// some or all of it into the cashier's own open shift, in cash or by card. The payment is
// recorded by the store under an id made when the dialog opens, so that pressing the button
// again after a lost answer books it once; then the drawer opens for cash, the 32-column
// payment receipt is printed when wanted and the sale screen's message line says what was
// paid.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class CheckBox;
class Entry;
class Label;
class SegmentedButton;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class SaleTill;

// What the payment receipt says.
struct DebtReceipt {
    std::string business;  // the shop's name; "Varokan" when empty
    std::string when;      // "dd.mm.yyyy HH:MM"
    std::string cashier;
    std::string customer;
    std::string method;
    double debt = 0, paid = 0, rest = 0;
    std::string footer;  // "Təşəkkür edirik!" when empty
};
inline constexpr size_t DEBT_RECEIPT_WIDTH = 32;
// The twelve lines of the receipt, joined by line breaks.
std::string debt_payment_receipt(const DebtReceipt& r);

class TillDebtPayment {
  public:
    static constexpr int WIDTH = 420;
    static constexpr int HEIGHT = 440;
    static constexpr int REFOCUS_MS = 80;

    // Opens the dialog for the customer record `c` (read anew, with its debt above a cent)
    // and the open shift `shift_id`; returns at once. The dialog keeps itself while open.
    static std::shared_ptr<TillDebtPayment> open(SaleTill& till, const Record& c, const Record& shift_id);

    // Records the payment; a refusal stays in the hint line.
    void save();
    void close();

    ui::Toplevel* win = nullptr;
    ui::Entry* amount = nullptr;
    ui::SegmentedButton* method = nullptr;
    ui::CheckBox* print = nullptr;
    ui::Label* hint = nullptr;
    const std::string& pay_id() const { return pay_id_; }

  private:
    TillDebtPayment(SaleTill& till, Record c, Record shift_id);
    void build();

    SaleTill& till_;
    Record c_;
    Record shift_id_;
    double debt_ = 0;
    std::string pay_id_;
    std::shared_ptr<TillDebtPayment> self_;
};

}  // namespace varokan::app
