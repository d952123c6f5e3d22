// The goods lists of the receiving screen, from which products are put on the open
// receipt: "📋 Mallar", every active product in category folders, and "🏢 Firmanın
// malları", the goods received from or assigned to the receipt's supplier with their last
// purchase. Both stay open for one pick after another; a pick adds the chosen products
// (those already on the receipt are skipped when several are chosen, a single one raises
// its line).
//
// The receipt header tells which supplier is chosen and takes the focus to its supplier
// box through two hooks; without them no supplier is chosen.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;
class ListPicker;
class ReceivingScreen;

class ReceivingPickers {
  public:
    ReceivingPickers(AppContext& ctx, ReceivingScreen& screen) : ctx_(ctx), screen_(screen) {}

    // The id of the supplier chosen in the receipt header ("" none), and putting the
    // cursor into the header's supplier box. Set by the header form.
    std::function<std::string()> supplier_id;
    std::function<void()> focus_supplier;

    // The search row's buttons of the two lists, packed left into `row`: "🏢 Firmanın
    // malları" unless the setting `hide_sup_btn` is "1", then "📋 Mallar".
    void add_buttons(ui::Widget* row);

    // Opens the all-goods list; returns once the window is set up. With `blank` it is the
    // blank row's form instead: one product is chosen ("Bu sətrə əlavə et") and the window
    // closes, or "＋  Yeni mal" closes it and opens the new-product form.
    void _recv_products_list(bool blank = false);
    // Opens the chosen supplier's goods list. Without a supplier only the supplier box
    // takes the focus; a supplier without goods opens nothing.
    void _recv_supplier_products();

    // The list opened last while its window is open, else null.
    std::shared_ptr<ListPicker> picker() const;

  private:
    AppContext& ctx_;
    ReceivingScreen& screen_;
    std::weak_ptr<ListPicker> picker_;
};

}  // namespace varokan::app
