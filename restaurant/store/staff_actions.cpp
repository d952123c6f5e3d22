#include "restaurant/store/staff_actions.h"

#include <vector>

namespace varokan::restaurant {

namespace {

struct StaffActionName {
    StaffAction action;
    std::string name;
};

// Every action once, with its name.
const std::vector<StaffActionName>& staff_action_names() {
    static const std::vector<StaffActionName> names = {
        {StaffAction::Pay, "pay"},     {StaffAction::Discount, "discount"},
        {StaffAction::Void, "void"},   {StaffAction::Shift, "shift"},
        {StaffAction::Move, "move"},   {StaffAction::Others, "others"},
        {StaffAction::Price, "price"},
    };
    return names;
}

}  // namespace

const std::string& staff_action_name(StaffAction a) {
    for (const StaffActionName& n : staff_action_names())
        if (n.action == a) return n.name;
    static const std::string none;
    return none;  // unreachable: the table names every action
}

std::optional<StaffAction> staff_action_of(std::string_view name) {
    for (const StaffActionName& n : staff_action_names())
        if (n.name == name) return n.action;
    return std::nullopt;
}

}  // namespace varokan::restaurant
