// The stock management screen ("Anbar İdarəetməsi"): figure cards over the whole active
// catalogue (all goods, low stock, out of stock, stock value at selling price and, when
// any, goods whose expiry date is near or past), a search with a category and a stock
// filter, the stock table with each product's stock, warehouse split and status, and the
// actions on the chosen rows (edit, labels, category move, the guarded delete).
//
// Built anew at each opening: empty search, every category, the stock filter another
// screen left in the screen memory's preset (consumed here) or "Bütün stoklar". The figures
// are counted at the build only; a refill of the table by the filters or after an action
// leaves them as they are. Windows that live elsewhere (the product card, labels, the
// category move, the discount and VAT lists) are reached through their own entry points;
// the button of one that does not exist is left out.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kits/row_menu.h"
#include "app/screen.h"
#include "app/screens/inventory/inventory_keys.h"
#include "app/screens/inventory/inventory_rows.h"
#include "ui/variable.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class OptionMenu;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;
class SearchMenu;

class InventoryScreen : public Screen, public InventoryKeys {
  public:
    using Screen::Screen;
    ~InventoryScreen() override;
    void build(ui::Widget* parent) override { show_inventory(parent); }
    void refresh() override { _refresh_inventory_table(); }
    void products_changed() override { _refresh_inventory_table(); }
    KeyAnswer on_key(const ScreenKey& key) override { return _inventory_key(key); }
    void new_item() override { _try_add_product(); }

    // Builds the whole screen into `parent` and fills the table once.
    void show_inventory(ui::Widget* parent);
    // Refills the table from the three filters; the line under it follows.
    void _refresh_inventory_table();
    // The line under the table: rows shown and chosen.
    void _inv_sel_info();
    // The stock filter set to `v` and the table refilled at once (the first three cards).
    void set_stock(const std::string& v);
    // A key released in the search: the refill 250 ms after the last one.
    void inv_key();

    // The products of the chosen rows, top to bottom; ids no longer listed left out.
    Records _inv_selected() const;
    // The row menu of a right click at table y `y`, shown at the screen point.
    void _inv_menu(int y, int x_root, int y_root);
    void _inv_edit_selected();
    void _inv_label_selected();
    void _inv_delete_selected();
    void _confirm_delete(const std::string& pid);
    void _inv_set_category();
    void _try_add_product() override;
    // Every row chosen; the line under the table follows.
    void select_all();

    // ----- The screen's state -----
    ui::Entry* inv_search = nullptr;
    std::unique_ptr<ui::Variable> inv_cat_var, inv_stock_var;
    SearchMenu* inv_cat_menu = nullptr;
    ui::OptionMenu* inv_stock_menu = nullptr;
    ListTable* inv_tree = nullptr;
    ui::Label* inv_info = nullptr;
    std::optional<std::string> _inv_job;
    InvFigures figures;
    // The header and footer buttons by their text, for the tests.
    std::vector<std::pair<std::string, ui::Button*>> buttons;
    // The row menu built last.
    RowMenuEntries menu_entries;

    // The values of the category menu: every category first, then the store's categories.
    Texts _inv_cat_values() const;
    // A callback that runs `fn` only while this screen lives.
    ui::Callback while_alive(std::function<void(InventoryScreen&)> fn);

  private:
    void build_header(ui::Widget* page);
    void build_figures(ui::Widget* page);
    void build_filters(ui::Widget* page);
    void build_table(ui::Widget* page);
    void build_footer(ui::Widget* card);
    void bind_table();
    InvFigures count_figures();
    ui::Button* head_button(ui::Widget* head, const std::string& text, ui::Callback cmd,
                            const std::string& color, int width, int font, int gap);
    bool table_alive() const;

    std::shared_ptr<InventoryScreen*> self_ = std::make_shared<InventoryScreen*>(this);
    RowMenuState row_menu_;
    bool wh_ = false;
};

}  // namespace varokan::app
