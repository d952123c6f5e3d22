// The till's payout "Kassadan ödəniş": money the cashier takes out of the drawer during
// their own open shift, booked as an expense of a category or as a payment to a supplier,
// each carrying the shift and the method, then audited. Cash payouts lower the cash the
// drawer should hold. The write carries an id made when the dialog opens and the button
// waits while the store answers, so that a second press or a retry books once.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class OptionMenu;
class SegmentedButton;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class SaleTill;

// One choice of the payout's supplier list: the label shown and the supplier it stands for.
struct PayoutSupplier {
    std::string label;
    Record supplier;
};

// The labels of `suppliers` (in their order): the name, and "  (borc …)" after it while the
// shop owes more than half a cent. Labels that would read the same (two suppliers of one
// name and debt) get " (2)", " (3)" … after them, so that each label stands for one
// supplier and a payment never goes to the wrong one.
std::vector<PayoutSupplier> payout_suppliers(const Records& suppliers);

class TillPayout {
  public:
    static constexpr int WIDTH = 440;
    static constexpr int HEIGHT = 560;
    static constexpr int GRAB_MS = 120;
    static constexpr int REFOCUS_MS = 80;
    static constexpr const char* SUPPLIER = "Firmaya ödəniş";
    static constexpr const char* EXPENSE = "Sair xərc";
    static constexpr const char* NO_SUPPLIER = "— firma yoxdur —";

    // Opens the dialog for the open shift `shift`; returns at once. The dialog keeps itself
    // while open.
    static std::shared_ptr<TillPayout> open(SaleTill& till, const Record& shift);

    // Shows the list of the kind chosen now.
    void switch_form();
    // Books the payout; a refusal stays in the red line with the dialog open.
    void save();
    void close();
    // The supplier chosen now, or null.
    Record chosen_supplier() const;

    ui::Toplevel* win = nullptr;
    ui::SegmentedButton* kind = nullptr;
    ui::Label* list_caption = nullptr;
    ui::OptionMenu* category = nullptr;
    ui::OptionMenu* supplier = nullptr;
    ui::Entry* amount = nullptr;
    ui::Entry* note = nullptr;
    ui::SegmentedButton* method = nullptr;
    ui::Label* error = nullptr;
    ui::Button* pay_btn = nullptr;
    const std::string& payout_id() const { return pay_id_; }

  private:
    TillPayout(SaleTill& till, Record shift);
    void build();
    void build_lists(ui::Widget* card);
    // Writes the expense or the supplier payment; gives the description of what was paid.
    std::string book(double amount, const std::string& how);
    void after_booking(const std::string& what, double amount, const std::string& how);

    SaleTill& till_;
    Record shift_;
    std::vector<PayoutSupplier> suppliers_;
    Texts categories_;
    std::string pay_id_;
    bool saving_ = false;
    std::shared_ptr<TillPayout> self_;
};

}  // namespace varokan::app
