// The ingredient picker: a modal window over the costing screen in which the cook fills
// the open recipe from a list instead of typing names. A kind switch and a search narrow
// a table of raw materials, semi-finished products and ready goods with their unit and
// cost; a double click or Enter adds the row's product as a recipe line and the window
// stays open for the next one. "Bitdi", Escape and the close box end it and take the
// editor to the first line still without a gross amount; "+ Yeni xammal" ends it and
// opens the product dialog instead.
//
// The picker belongs to the recipe it was opened for. It reads the costing screen anew
// for each action, so a panel rebuilt for the same recipe goes on being filled; when that
// recipe is no longer open (another one opened, the screen left) the picker closes at its
// next action without adding anything. Lines it adds are unsaved changes of the editor.
//
// Window thread only; the picker keeps itself while its window is open.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::app {
class AppContext;
class ListTable;
}  // namespace varokan::app
namespace varokan::ui {
class Button;
class Entry;
class Label;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

class RsCostingScreen;

// A title of the kind switch and the product kinds it lists, in the switch's order.
struct RcPickerKind {
    std::string title;
    Texts kinds;
};
extern const std::vector<RcPickerKind> RC_PICKER_KINDS;
// The kinds a title of the switch lists; none for a title that is not on it.
Texts rc_picker_kinds(const std::string& title);

// The picker's rows for `products` (in list order): the recipe's own product `own_id`
// left out; with a search text `q` (trimmed, lower case) only products whose name it
// finds or whose category holds it; "✓  " before the name and the tag "off" for a
// product in `in_recipe`; sorted by the shown name in lower case. The cost column shows
// the product's entry of `costs` as money, "—" for none or 0.
std::vector<app::TableRow> rc_picker_rows(const Records& products, const Record& costs,
                                          const std::string& own_id,
                                          const std::set<std::string>& in_recipe,
                                          const std::string& q);

class RcIngredientPicker : public std::enable_shared_from_this<RcIngredientPicker> {
  public:
    static constexpr const char* TITLE = "Tərkib seçin";
    static constexpr const char* HINT =
        "İki klik və ya Enter — reseptə əlavə olunur. Bir neçəsini ardıcıl seçə bilərsiniz.";
    static constexpr const char* EMPTY_NOTE =
        "Bu növdə məhsul yoxdur — \"+ Yeni xammal\" ilə yaradın";
    static constexpr int WIDTH = 600;
    static constexpr int HEIGHT = 640;
    static constexpr int GRAB_MS = 120;
    static constexpr int EDIT_MS = 60;

    // Opens the picker over the window of `screen` for the recipe open there and returns
    // the open picker; nothing opens (null) while no recipe is open.
    static std::shared_ptr<RcIngredientPicker> open(RsCostingScreen& screen);
    // The picker open now over `ctx`'s window; null when none is.
    static RcIngredientPicker* current(const app::AppContext& ctx);

    // Rebuilds the table from the chosen kind and the search text.
    void fill();
    // Adds the product of the table's focus row (else of its first selected row) to the
    // recipe, refills the table and selects that product's row again. Always Break.
    ui::Flow add();
    // Closes the picker and takes the editor to the first line without a gross amount,
    // whose gross cell opens a moment later.
    void done();
    // Closes the picker and opens the product dialog for a new raw material.
    void new_raw();

    // The chosen title of the kind switch.
    std::string kind_title() const;
    const std::string& recipe() const { return pid_; }

    // The window's parts; they end with the window.
    ui::Toplevel* win = nullptr;
    ui::SegmentedButton* kind = nullptr;
    ui::Entry* search = nullptr;
    app::ListTable* tree = nullptr;
    ui::Label* info = nullptr;
    Record costs = Record::object();  // read once when the picker opens

  private:
    RcIngredientPicker(app::AppContext& ctx, std::string pid) : ctx_(ctx), pid_(std::move(pid)) {}
    void build(RsCostingScreen& screen);
    void build_top(RsCostingScreen& screen, ui::Widget* body);
    void build_table(ui::Widget* body);
    void build_buttons(RsCostingScreen& screen, ui::Widget* body);
    void bind_keys();
    // The costing screen while it still has this picker's recipe open; null otherwise.
    RsCostingScreen* screen() const;
    // The costing screen as screen() finds it; when it finds none the window closes.
    RsCostingScreen* screen_or_close();
    // Ends the window (and with it the grab and the picker).
    void close();
    void say(const std::string& text, const std::string& color);

    app::AppContext& ctx_;
    std::string pid_;  // the product whose recipe the picker fills
    std::string win_path_;
};

}  // namespace varokan::restaurant
