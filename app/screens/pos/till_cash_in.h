// The till's cash-in "Kassaya mədaxil": cash somebody puts into the drawer during the
// cashier's own open shift (change brought by the manager or the owner). The amount becomes
// a cash-in row of the shift, counted into the cash the drawer should hold; the store
// records it under an id made when the dialog opens, and the button waits while the store
// answers, so a second press or a try after a lost answer books it once.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Button;
class ComboBox;
class Entry;
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class SaleTill;

class TillCashIn {
  public:
    static constexpr int WIDTH = 420;
    static constexpr int HEIGHT = 450;
    static constexpr int GRAB_MS = 100;
    static constexpr int REFOCUS_MS = 80;
    // The choices of the "who" box, the first preset.
    static const Texts WHO;

    // Opens the dialog for the open shift `shift`; returns at once. The dialog keeps itself
    // while open.
    static std::shared_ptr<TillCashIn> open(SaleTill& till, const Record& shift);

    // Records the cash-in; a refusal stays in the red line with the dialog open.
    void save();
    void close();

    ui::Toplevel* win = nullptr;
    ui::Entry* amount = nullptr;
    ui::ComboBox* who = nullptr;
    ui::Entry* note = nullptr;
    ui::Label* error = nullptr;
    ui::Button* save_btn = nullptr;
    const std::string& cash_in_id() const { return cid_; }

  private:
    TillCashIn(SaleTill& till, Record shift);
    void build();
    void after_booking(double amount, const std::string& who_text);

    SaleTill& till_;
    Record shift_;
    std::string cid_;
    bool saving_ = false;
    std::shared_ptr<TillCashIn> self_;
};

}  // namespace varokan::app
