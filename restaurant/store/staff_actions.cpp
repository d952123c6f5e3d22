/*
 * Translates staff actions to their names and back through one constant table, so both directions
 * agree. A text that names no action gives an empty optional.
 */
#include "restaurant/store/staff_actions.h"

#include "store/enum_names.h"

namespace varokan::restaurant {

namespace {

// Every action once, with its name.
const EnumNames<StaffAction>& staff_action_names() {
    // Built once, on the first call, so references to it stay valid afterwards.
    static const EnumNames<StaffAction> names = {
        {StaffAction::Pay, "pay"},     {StaffAction::Discount, "discount"},
        {StaffAction::Void, "void"},   {StaffAction::Shift, "shift"},
        {StaffAction::Move, "move"},   {StaffAction::Others, "others"},
        {StaffAction::Price, "price"},
    };
    return names;
}

}  // namespace

const std::string& staff_action_name(StaffAction a) { return staff_action_names().name_of(a); }

std::optional<StaffAction> staff_action_of(std::string_view name) {
    return staff_action_names().value_of(name);
}


}  // namespace varokan::restaurant
