// The dialog of dishes without a recipe: every active dish that no recipe line names as
// its owner, one check box each, those that look like drinks or packaged goods ticked at
// the start. "Seçilənləri hazır mal et" makes the ticked ones ready goods in one store
// call; "Kalkulyasiyaya keç" leaves for the costing screen filtered to what still lacks a
// recipe.
//
// The dialog reads the store once, when it opens, and is modal for the window. Window
// thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::app {
class AppContext;
}
namespace varokan::ui {
class CheckBox;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

class ZidezizaDev;

class RsNoRecipeDialog {
  public:
    static constexpr int WIDTH = 560;
    static constexpr int HEIGHT = 560;

    // Reads the dishes and builds the dialog over `ctx`'s window; a store failure while
    // reading leaves no dialog.
    static void open(app::AppContext& ctx);
    // The dialog open now on `ctx`'s window; null when none is.
    static RsNoRecipeDialog* open_now(const app::AppContext& ctx);

    // The primary button: the ticked dishes become ready goods, the dialog closes, the
    // home page (when shown) is rebuilt and the count is told. Nothing ticked: the status
    // line says so and the dialog stays. A refusal of the store is shown unchanged and
    // the dialog stays with its ticks.
    void convert();
    // The secondary button: closes the dialog and opens the costing screen on the items
    // without a recipe.
    void to_costing();

    // What the dialog shows, for the tests: the dishes in row order, and each row's id
    // with its check box (the tick state), in the same order.
    Records dishes;
    std::vector<std::pair<std::string, ui::CheckBox*>> vars_;
    ui::Toplevel* win = nullptr;
    ui::Label* msg = nullptr;

    RsNoRecipeDialog(app::AppContext& ctx, ZidezizaDev& window, Records rows);

  private:
    void build();
    void list(ui::Widget* body);
    void buttons(ui::Widget* body);
    void close();

    app::AppContext& ctx_;
    ZidezizaDev& window_;
    std::string win_path_;
};

// The window's way to open it (the home page's attention line).
inline void rs_no_recipe_dialog(app::AppContext& ctx) { RsNoRecipeDialog::open(ctx); }

}  // namespace varokan::restaurant
