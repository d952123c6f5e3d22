// The product screen ("Mallar"): the whole catalogue in one table with a search entry, a
// category and a supplier filter above it, four views (by name, newest first, in category
// folders, weighed goods by PLU) switched by the column headings, scanned barcodes, a row
// menu, and the buttons that start what is done to goods.
//
// Built anew at each opening: empty search, both filters on all goods, the name view and
// every folder closed. A refill keeps search, filters, view, open folders, the selection
// and the scroll place. Windows that live elsewhere (the product card, labels, the A4 list,
// reservations...) are reached through `product_windows()`; the entry of one that does not
// exist is left out. Every store call is made on the window thread; the product list is the
// store's in-memory list.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/kits/row_menu.h"
#include "app/screen.h"
#include "app/screens/products/product_keys.h"
#include "app/screens/products/product_rows.h"
#include "ui/variable.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;
class SearchMenu;
struct ProductWindows;

// The product spreadsheet export, also started from the stock screen.
void products_export(AppContext& ctx);

class ProductsScreen : public Screen, public ProductKeys {
  public:
    using Screen::Screen;
    ~ProductsScreen() override;
    void build(ui::Widget* parent) override { show_products(parent); }
    void refresh() override { _products_refresh(); }
    void products_changed() override { _products_refresh(); }
    KeyAnswer on_key(const ScreenKey& key) override { return _product_key(key); }
    void new_item() override { _products_new(); }

    // Builds the whole screen into `parent` and fills the table once.
    void show_products(ui::Widget* parent);
    // Refills the table from the search, the filters, the view and the open folders.
    void _products_refresh();
    // The records of the selected product rows, top to bottom; folder rows left out.
    Records _products_selected() const;
    // The ids of the product rows on view, top to bottom (in folders: the open ones').
    Texts _pr_visible() const;
    // The count line under the table (left alone in the folder view without a product
    // selected).
    void _products_sel_info();
    // The row menu of a right click at table y `y`, shown at the screen point (x, y).
    void _products_menu(int y, int x_root, int y_root);

    // The product actions; they read the selection when they run.
    void _products_new() override;
    void _products_edit_selected();
    ui::Flow _products_label_selected();
    void _products_delete_unused();
    // The whole catalogue to a spreadsheet file the user names.
    void _products_export();

    // The keys and the search entry.
    void pr_clear();
    void on_search_key(const std::string& keysym);
    ui::Flow scan_enter();
    void head_n();
    void head_cat();
    void head_plu();
    // Opens or closes the folder `name` and refills.
    void toggle_folder(const std::string& name);
    // The toolbar's labels and entry width for its width `w`.
    void fit(int w);
    // Selects every product row on view.
    void select_visible();

    // ----- The screen's state -----
    ui::Entry* pr_q = nullptr;
    std::unique_ptr<ui::Variable> pr_cat, pr_sup;
    SearchMenu* pr_cat_menu = nullptr;
    SearchMenu* pr_sup_menu = nullptr;
    ListTable* pr_tree = nullptr;
    std::string _pr_view = VIEW_LIST;
    std::set<std::string> _pr_open;
    std::optional<std::string> _pr_job;
    ui::Label* pr_info = nullptr;
    ui::Label* pr_notice = nullptr;  // "Barkod tapılmadı" for a few seconds
    Record _pr_suppliers = Record::object();
    SupplierIndex sup_index_;  // the same map for look-ups by id
    // Toolbar buttons with their full and short labels.
    struct HeadButton {
        ui::Button* button;
        std::string full, short_text;
    };
    std::vector<HeadButton> hbtns;
    ui::Frame* head = nullptr;
    // The row menu built last: its labels, and what each runs ("" is a separator).
    std::vector<std::pair<std::string, std::function<void()>>> menu_entries;
    // The toolbar and bottom buttons by their full label, for the tests.
    std::vector<std::pair<std::string, ui::Button*>> buttons;
    // Reads the supplier map the table shows and filters by anew.
    void load_suppliers();
    // A callback that runs `fn` only while this screen lives.
    ui::Callback while_alive(std::function<void(ProductsScreen&)> fn);

  private:
    void build_toolbar(ui::Widget* container);
    void build_search();
    void build_filters();
    void build_table(ui::Widget* container);
    void build_footer(ui::Widget* card);
    void bind_table();
    ui::Button* small(const std::string& text, ui::Callback cmd,
                      const std::optional<std::string>& color = std::nullopt,
                      const std::string& short_text = "");
    ui::Button* fbtn(ui::Widget* foot, const std::string& text, ui::Callback cmd);
    void refill_cats(const std::vector<const Record*>& kept, const ProductCellTexts& t);
    ProductCellTexts cell_texts();
    bool table_alive() const;
    void notice(const std::string& text);
    void folder_menu(const std::string& iid);
    void product_menu(const std::string& iid);
    void post_menu(int x_root, int y_root);
    const ProductWindows& windows() const;

    std::shared_ptr<ProductsScreen*> self_ = std::make_shared<ProductsScreen*>(this);
    std::string fit_job_, notice_job_;
    RowMenuState row_menu_;
};

}  // namespace varokan::app
