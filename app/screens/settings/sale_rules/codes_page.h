// The codes and permissions page (`codes`): the return, cart-delete and credit codes, the
// cashiers' returns without a receipt (F9), whether lowering a quantity asks the cart-delete
// code, whether credit sales show at the till, the printed Admin card and the way to the
// audit journal. Codes and switches wait for the save button; a code's "✕", the card and
// the journal act at once. The credit card is left out while the technician has switched
// credit sales off.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "app/screens/settings/settings_page.h"
#include "store/record.h"
#include "ui/variable.h"

namespace varokan::app {

class SettingsRow;
struct AdminCardPrinters;

class CodesPage : public SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override;

    // The F9 switches' saver: both keys, and an audit line when the pair differs from the
    // one the page opened with.
    std::string save_f9();
    // "Kart çap et": a new card printed on this computer's printers.
    void make_card();
    // The printers make_card uses; the window's own unless a test puts others.
    std::function<AdminCardPrinters()> printers;

    ui::Variable ret_var, ret_code_var, qty_var, credit_var;
    SettingsRow* card_row = nullptr;
    ui::Widget* journal_card = nullptr;
    ui::Widget* ret_code_switch = nullptr;

  private:
    void build_returns(ui::Widget* body);
    void build_cart(ui::Widget* body);
    void build_credit(ui::Widget* body);
    void build_journal(ui::Widget* body, int col);
    void card_note(const std::string& text, const std::string& color);
    bool opened_ret_ = false, opened_ret_code_ = false;
};

}  // namespace varokan::app
