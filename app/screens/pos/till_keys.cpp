/*
 * Turns a key of the sale screen into one operation and one answer: the key ends (Break), goes on
 * (Go) or was not the sale screen's (none). _till_key asks the key what it means, then calls the
 * virtual that the sale screen overrides, checking _pos_alive first for all but the raw key,
 * control and payment handlers. _named_action serves the seven operations that give no answer of
 * their own.
 */
#include "app/screens/pos/till_keys.h"

namespace varokan::app {

namespace {

// The key's answer after the operation it ran: the operation's own answer when it gave
// one, else the key ends.
ui::Flow answered(KeyAnswer answer) { return answer.value_or(ui::Flow::Break); }

}  // namespace

void TillKeys::_named_action(ScreenAction action) {
    switch (action) {
        case ScreenAction::Search:
            _select_search();
            break;
        case ScreenAction::Checkout:
            _checkout();
            break;
        case ScreenAction::Return:
            _return_cart();
            break;
        case ScreenAction::Discount:
            _open_cart_discount();
            break;
        case ScreenAction::Customer:
            if (_has_customer_label()) _open_customer_dialog();
            break;
        case ScreenAction::Hold:
            _pos_new_tab();
            break;
        case ScreenAction::Price:
            _price_check();
            break;
        default:
            break;
    }
}

KeyAnswer TillKeys::_till_key(const ScreenKey& key) {
    const std::optional<ScreenAction> action = key.what();
    if (!action) return std::nullopt;
    auto alive = [this] { return _pos_alive(); };
    switch (*action) {
        case ScreenAction::Key:
            // This handler and the next two run without asking _pos_alive, so an override has to
            // cope with a screen that is not live.
            return _pos_global_key(key.event);
        case ScreenAction::Control:
            return _qs_hotkey(key.event);
        case ScreenAction::Pay:
            return _pay_key_hit(key.key);
        case ScreenAction::Unit:
            return alive() ? answered(_mk_unit_last()) : ui::Flow::Break;
        case ScreenAction::Payout:
            return alive() ? answered(_pos_payout()) : ui::Flow::Break;
        case ScreenAction::Products:
            return alive() ? answered(_pos_products_dialog()) : ui::Flow::Break;
        case ScreenAction::CashIn:
            return alive() ? _pos_cash_in() : ui::Flow::Go;
        case ScreenAction::Wish:
            return alive() ? _wish_add_dialog() : ui::Flow::Go;
        case ScreenAction::Debt:
            // Credit is asked about only on a live screen; with credit sales off no debt payment
            // starts, yet the key still ends.
            return alive() && _pos_credit() ? answered(_pos_debt_payment()) : ui::Flow::Break;
        case ScreenAction::Search:
        case ScreenAction::Checkout:
        case ScreenAction::Return:
        case ScreenAction::Discount:
        case ScreenAction::Customer:
        case ScreenAction::Hold:
        case ScreenAction::Price:
            // Running the operation does not end the key: Go follows whether or not the screen was
            // live.
            if (alive()) _named_action(*action);
            return ui::Flow::Go;
        case ScreenAction::Insert:
        case ScreenAction::Escape:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace varokan::app
