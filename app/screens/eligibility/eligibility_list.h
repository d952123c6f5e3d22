// The eligibility lists: one modal checklist over the whole active catalogue that sets a
// product switch in bulk, either `discount_eligible` (whether the product takes part in
// automatic discounts: the general promotion and its category's percent) or
// `vat_eligible` (whether it goes to the fiscal register with VAT; goods without go at 0%).
//
// The dialog works on a snapshot of the switches taken when it opens (`pending`); ticks,
// the bulk buttons and the counter change only that snapshot. "✓  Yadda Saxla" compares
// it with the switches as stored at that moment and writes only the products that
// changed, in at most two bulk calls, with one journal row, then closes. Closing any
// other way writes nothing.
//
// At most MAX_ROWS rows are drawn; the bulk buttons reach every product the filter
// matches, drawn or not. A product that entered the catalogue after the dialog opened
// (the window reloads the product list while dialogs are open) shows its stored switch;
// a tick or a bulk action takes it into the snapshot, and only then is it counted and
// saved.
//
// The dialog is a child window of the main window and owns its state; it ends with its
// window. Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/record.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class CheckBox;
class Entry;
class Label;
class ScrollableFrame;
class Variable;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class SearchMenu;

class EligibilityList : public ui::Toplevel {
  public:
    static constexpr size_t MAX_ROWS = 200;
    static constexpr int REDRAW_DELAY_MS = 30;
    static constexpr int TYPING_DELAY_MS = 250;
    static constexpr const char* ALL_CATEGORIES = "Bütün kateqoriyalar";

    // Made by `open_promo_list`; `owner` is the main window.
    EligibilityList(ui::Widget* owner, AppContext& ctx, bool vat);
    ~EligibilityList() override;

    // The products the search and the category pass, in catalogue order.
    Records matches() const;
    // Shows the loading label, then rebuilds the rows 30 ms later.
    void redraw_later();
    void redraw();
    // Takes row `pid`'s tick into the snapshot.
    void toggle(const std::string& pid);
    void update_count();
    // Sets every product the filter matches now.
    void set_all(bool value);
    // A key release in the search field: the rows follow 250 ms after the last one.
    void on_key();
    // Writes the changed switches, journals the change and closes.
    void save();
    void close();

    // The snapshot's value for `pid`: none when the product is not in it.
    std::optional<bool> pending_of(const std::string& pid) const;

    // The dialog's parts (tests drive them).
    bool vat = false;
    std::string fld;  // the product field the dialog edits
    std::vector<std::string> cats;
    ui::Label* heading = nullptr;
    ui::Label* status = nullptr;
    ui::Entry* search = nullptr;
    SearchMenu* category = nullptr;
    ui::Label* counter = nullptr;
    ui::Button* tick_all = nullptr;
    ui::Button* untick_all = nullptr;
    ui::ScrollableFrame* list = nullptr;
    ui::Label* note = nullptr;
    ui::Button* cancel = nullptr;
    ui::Button* ok = nullptr;
    // The drawn rows' check boxes by product id; emptied at every rebuild.
    std::unordered_map<std::string, ui::CheckBox*> vars_;
    std::string debounce_job;  // the search field's pending rebuild, "" none

  private:
    void build();
    void build_filters(ui::Widget* card);
    void build_counter_row(ui::Widget* card);
    void build_buttons(ui::Widget* card);
    std::string status_text(std::string& color) const;
    void draw_row(const Record& product);
    void empty_list();
    void set_pending(const std::string& pid, bool value);

    AppContext& ctx_;
    std::unique_ptr<ui::Variable> cat_var_;
    // The snapshot: product ids in catalogue order and each one's switch.
    std::vector<std::string> order_;
    std::unordered_map<std::string, bool> pending_;
    std::string redraw_job_;
};

// Opens the discount list (`vat` false) or the VAT list over the main window `owner` and
// returns at once; the dialog takes the input grab 100 ms later.
EligibilityList* open_promo_list(AppContext& ctx, ui::Widget& owner, bool vat = false);
EligibilityList* open_vat_list(AppContext& ctx, ui::Widget& owner);
// The list open over `owner` now, or null.
EligibilityList* open_eligibility_list(ui::Widget& owner);

// The switch a product record holds in `fld`; a record without it counts as on.
bool product_switch(const Record& product, const std::string& fld);

}  // namespace varokan::app
