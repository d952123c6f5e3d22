#include "app/screens/pos/till_keys.h"

namespace varokan::app {

namespace {

// The key's answer after the operation it ran: the operation's own answer when it gave
// one, else the key ends.
ui::Flow answered(KeyAnswer answer) { return answer.value_or(ui::Flow::Break); }

// The keys whose operation runs and which then go on.
bool named(const std::string& action) {
    for (const char* n : {"search", "checkout", "return", "discount", "customer", "hold", "price"})
        if (action == n) return true;
    return false;
}

}  // namespace

void TillKeys::_named_action(const std::string& action) {
    if (action == "search")
        _select_search();
    else if (action == "checkout")
        _checkout();
    else if (action == "return")
        _return_cart();
    else if (action == "discount")
        _open_cart_discount();
    else if (action == "customer") {
        if (_has_customer_label()) _open_customer_dialog();
    } else if (action == "hold")
        _pos_new_tab();
    else if (action == "price")
        _price_check();
}

KeyAnswer TillKeys::_till_key(const ScreenKey& key) {
    const std::string& action = key.action;
    if (action == "key") return _pos_global_key(key.event);
    if (action == "control") return _qs_hotkey(key.event);
    if (action == "pay") return _pay_key_hit(key.key);
    const bool alive = _pos_alive();
    if (action == "unit") return alive ? answered(_mk_unit_last()) : ui::Flow::Break;
    if (action == "payout") return alive ? answered(_pos_payout()) : ui::Flow::Break;
    if (action == "products") return alive ? answered(_pos_products_dialog()) : ui::Flow::Break;
    if (action == "cashin") return alive ? _pos_cash_in() : ui::Flow::Go;
    if (action == "wish") return alive ? _wish_add_dialog() : ui::Flow::Go;
    if (action == "debt")
        return alive && _pos_credit() ? answered(_pos_debt_payment()) : ui::Flow::Break;
    if (!named(action)) return std::nullopt;
    if (alive) _named_action(action);
    return ui::Flow::Go;
}

}  // namespace varokan::app
