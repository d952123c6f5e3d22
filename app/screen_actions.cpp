#include "app/screen_actions.h"

#include <vector>

namespace varokan::app {

namespace {

struct ActionName {
    ScreenAction action;
    std::string name;
};

// Every action once, with its name.
const std::vector<ActionName>& action_names() {
    static const std::vector<ActionName> names = {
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

const std::string& screen_action_name(ScreenAction a) {
    for (const ActionName& n : action_names())
        if (n.action == a) return n.name;
    static const std::string none;
    return none;  // unreachable: the table names every action
}

std::optional<ScreenAction> screen_action_of(std::string_view name) {
    for (const ActionName& n : action_names())
        if (n.name == name) return n.action;
    return std::nullopt;
}

}  // namespace varokan::app
