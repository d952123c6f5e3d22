// The seller bonus window: every seller with this month's sales and the seller bonus not
// yet paid out, and for a user with the pay right a "Ödə" button per seller that records
// a payout of all or part of it. A payout is bookkeeping only: a payout record and an
// audit row; it moves no cash and prints nothing.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}
namespace varokan::ui {
class Window;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class Dialogs;
class Look;

struct SellerBonusContext {
    StoreInterface& store;
    Look& look;
    Dialogs& dialogs;
    // The seller bonus is in use (the feature is on, or the service login is signed in).
    bool bonus_on = true;
    // The signed-in user may record payouts (an administrator or the extra right).
    bool may_pay = false;
    // The full name of the signed-in user, for a store without a session of its own; a
    // store with one records its session's user.
    std::string payer;
    // The unpaid bonus per seller, in display order; empty when the store cannot tell.
    std::function<Record()> bonus_map;
    // Runs after each payout (the till's seller chip shows the new unpaid bonus).
    std::function<void()> after_pay;
};

// Opens the window over `owner` and returns it; while the seller bonus is not in use only
// says so and returns null.
ui::Toplevel* _seller_bonus_dialog(const SellerBonusContext& ctx, ui::Window& owner);

// One item of the payouts line: "dd.mm.yyyy HH:MM  seller — amount", with the remainder.
std::string payout_item(const Record& payout);

}  // namespace varokan::app
