// The window keys of the sale screen: which operation each key runs and what the key does
// after it. The sale screen derives from this, fills in the operations and answers its
// keys with `_till_key`; until it fills one in, that operation does nothing.
//
// Everything here runs on the window thread.
#pragma once

#include <string>

#include "app/screen.h"

namespace varokan::app {

class TillKeys {
  public:
    virtual ~TillKeys() = default;

    // The answer to a key the window handed to the sale screen: none for a key that is not
    // the sale screen's. While the screen is not live its operations do not run: the
    // named keys go on (F1, F10, F11 and Ctrl+U end; Ctrl+M and Ctrl+Q go on, so that
    // they reach other windows and fields untouched). An operation that has nothing to
    // say ends the key.
    KeyAnswer _till_key(const ScreenKey& key);

    // Whether the sale screen is built and takes keys.
    virtual bool _pos_alive() const { return false; }
    // The search entry focused, its whole text selected (F2).
    virtual void _select_search() {}
    virtual void _checkout(bool nofiscal = false) { (void)nofiscal; }  // F5
    virtual void _return_cart() {}                                     // F9
    virtual void _open_cart_discount() {}                              // F6
    // F7 opens the customer dialog only where the screen shows a customer label.
    virtual bool _has_customer_label() const { return false; }
    virtual void _open_customer_dialog() {}
    virtual void _pos_new_tab() {}                              // F8: the sale is held in a new tab
    virtual void _price_check() {}                              // F3
    virtual KeyAnswer _mk_unit_last() { return std::nullopt; }  // Ctrl+U
    virtual KeyAnswer _pos_payout() { return std::nullopt; }    // F10
    virtual bool _pos_credit() { return false; }                // credit sales on
    virtual KeyAnswer _pos_debt_payment() { return std::nullopt; }     // F11 with credit sales
    virtual KeyAnswer _pos_products_dialog() { return std::nullopt; }  // F1
    // Every key, and every Ctrl+key, that no binding ended before.
    virtual ui::Flow _pos_global_key(const ui::Event&) { return ui::Flow::Go; }
    virtual ui::Flow _qs_hotkey(const ui::Event&) { return ui::Flow::Go; }
    // F4, F12, KP_Add and KP_Subtract: the payment keys.
    virtual ui::Flow _pay_key_hit(const std::string&) { return ui::Flow::Go; }
    virtual ui::Flow _pos_cash_in() { return ui::Flow::Break; }      // Ctrl+M
    virtual ui::Flow _wish_add_dialog() { return ui::Flow::Break; }  // Ctrl+Q

  private:
    // F2, F3 and F5 to F9: runs the operation of the key.
    void _named_action(ScreenAction action);
};

}  // namespace varokan::app
