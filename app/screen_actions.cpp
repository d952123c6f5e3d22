/*
 * Translates screen actions to their names and back. Both directions read the same table, so a
 * name handed out for an action leads back to that action.
 */
#include "app/screen_actions.h"

#include "store/enum_names.h"

namespace varokan::app {

namespace {

// Every action once, with its name.
const EnumNames<ScreenAction>& action_names() {
    // A local static is built on the first call, once even when several threads arrive together. A
    // new ScreenAction needs a row here too, as both lookups consult nothing else.
    static const EnumNames<ScreenAction> names = {
        {ScreenAction::Search, "search"},     {ScreenAction::Checkout, "checkout"},
        {ScreenAction::Return, "return"},     {ScreenAction::Discount, "discount"},
        {ScreenAction::Customer, "customer"}, {ScreenAction::Hold, "hold"},
        {ScreenAction::Price, "price"},       {ScreenAction::Products, "products"},
        {ScreenAction::Payout, "payout"},     {ScreenAction::Debt, "debt"},
        {ScreenAction::Unit, "unit"},         {ScreenAction::Pay, "pay"},
        {ScreenAction::CashIn, "cashin"},     {ScreenAction::Wish, "wish"},
        {ScreenAction::Insert, "insert"},     {ScreenAction::Escape, "escape"},
        {ScreenAction::Key, "key"},           {ScreenAction::Control, "control"},
    };
    return names;
}

}  // namespace

const std::string& screen_action_name(ScreenAction a) { return action_names().name_of(a); }

std::optional<ScreenAction> screen_action_of(std::string_view name) {
    return action_names().value_of(name);
}

}  // namespace varokan::app
