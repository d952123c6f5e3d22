// The category move dialog ("Kateqoriyaya köçür"): files the chosen products under one
// category in one step, a typed new or existing name or one click on an existing category
// (each shown with its product count; the selection's own category is marked). The dialog
// writes through one store operation and then hands the count and the cleaned name to the
// caller's completion, after its window has gone.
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

class CategoryMoveDialog {
  public:
    using OnDone = std::function<void(int64_t count, const std::string& name)>;

    static constexpr const char* TITLE = "Kateqoriya";
    static constexpr const char* EMPTY_HINT =
        "Cədvəldə malları seçin: Ctrl / Shift ilə bir neçəsini, Ctrl+A ilə görünənlərin "
        "hamısını.\n\nMəsləhət: yuxarıda kateqoriya filtrində \"Digər\" seçin, axtarışa \"süd\" "
        "yazın, Ctrl+A — sonra bu düymə.";

    // Opens the dialog over the main window for the products `sel` and returns at once;
    // with nothing chosen it only shows the hint. The dialog keeps itself while its window
    // is open; the handle (null for the hint) is for tests.
    static std::shared_ptr<CategoryMoveDialog> _cat_move_dialog(AppContext& ctx, const Records& sel,
                                                                OnDone on_done);

    // Moves the chosen products to `cat` (cleaned of extra white space); an empty name only
    // refocuses the entry, a store error is shown and keeps the dialog open.
    void apply(const Record& cat);

    // The dialog open now, null when none (for tests that open it through a screen).
    static std::shared_ptr<CategoryMoveDialog> open_now();

    PickDialog view;
    Texts cats;  // the category of each grid button, in button order

  private:
    CategoryMoveDialog(AppContext& ctx, Records sel, OnDone on_done);
    void build();
    std::vector<PickDialog::Choice> choices();

    AppContext& ctx_;
    Records sel_;
    OnDone on_done_;
    std::shared_ptr<CategoryMoveDialog> self_;  // held while the window is open
};

}  // namespace varokan::app
