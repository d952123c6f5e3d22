// The supplier assignment dialog ("Firmaya aid et"): gives the chosen products one
// supplier in one click, takes away the supplier given to them by hand, or creates a
// supplier from a typed name (after a question) and assigns it at once. It writes through
// one store operation and then hands the count and the supplier's name ("" after a
// removal) to the caller's completion, after its window has gone.
//
// Window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/screens/product_groups/category_move_layout.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;

class SupplierAssignDialog {
  public:
    using OnDone = std::function<void(int64_t count, const std::string& name)>;

    static constexpr const char* TITLE = "Firma";
    static constexpr const char* EMPTY_HINT =
        "Cədvəldə malları seçin: Ctrl / Shift ilə bir neçəsini, Ctrl+A ilə görünənlərin hamısını.";
    static constexpr size_t BUTTON_CHARS = 28;  // a longer name is cut on its button

    // Opens the dialog over the main window for the products `sel` and returns once it is
    // built; with nothing chosen, or when the suppliers cannot be read, it only shows a
    // message. The handle (null then) is for tests.
    static std::shared_ptr<SupplierAssignDialog> _firm_move_dialog(AppContext& ctx, const Records& sel,
                                                                  OnDone on_done);

    // Writes supplier `sid` ("" for none) to every chosen product, closes the dialog and
    // reports `name`; a store error is shown and keeps the dialog open.
    void apply(const std::string& sid, const std::string& name);
    // Assigns the active supplier named in the entry, or offers to create it.
    void by_text();

    // The dialog open now, null when none (for tests that open it through a screen).
    static std::shared_ptr<SupplierAssignDialog> open_now();

    PickDialog view;
    Records sups;                        // the active suppliers, in button order
    ui::Button* remove_btn = nullptr;    // "Firmanı çıxar", null when not offered
    ui::Button* cancel_btn = nullptr;

  private:
    SupplierAssignDialog(AppContext& ctx, Records sel, Records sups, OnDone on_done);
    void build();
    void build_bottom();
    std::vector<PickDialog::Choice> choices();

    AppContext& ctx_;
    Records sel_;
    OnDone on_done_;
    std::shared_ptr<SupplierAssignDialog> self_;  // held while the window is open
};

}  // namespace varokan::app
