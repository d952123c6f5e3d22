// A product's own seller bonus: the small dialog that sets, changes or deletes the rule of
// one or several products at once (a percent of the line's net amount or an amount per
// unit sold), and the one-line text of a rule.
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

struct SellerRuleContext {
    StoreInterface& store;
    Look& look;
    Dialogs& dialogs;
};

// The rule as text: "" for none, "1.50 ₼ / ədəd" for an amount, "2.5%" for a percent.
std::string _seller_bonus_txt(const Record& r);

// Opens the modal dialog for `products` (records with `id` and `name`, at least one) over
// `owner`; after a save it closes and calls `on_done`. Returns the dialog.
ui::Toplevel* _seller_bonus_ask(const SellerRuleContext& ctx, ui::Window& owner,
                                const Records& products, std::function<void()> on_done = {});

}  // namespace varokan::app
