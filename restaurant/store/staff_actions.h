// What of the front office a member of the staff may be allowed to do. `rs_can` takes an
// action by its name (the name is what a network terminal sends); the one table of names
// is here.
//
// Threads: any thread; the table is constant.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varokan::restaurant {

enum class StaffAction {
    Pay,       // "pay": close a bill with its payment
    Discount,  // "discount": a discount on a bill
    Void,      // "void": take sent lines off a bill
    Shift,     // "shift": open or close the front office's shift
    Move,      // "move": move a bill to another table
    Others,    // "others": work on another waiter's bills
    Price,     // "price": sell a line at a price of one's own
};

// The name of an action.
const std::string& staff_action_name(StaffAction a);
// The action of a name; none for a name no action has.
std::optional<StaffAction> staff_action_of(std::string_view name);

}  // namespace varokan::restaurant
