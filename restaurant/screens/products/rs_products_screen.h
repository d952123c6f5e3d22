// The restaurant's product catalogue, the view "products" of the restaurant window: the
// kind rail on the left (every kind with its count, then the categories of the chosen
// kind), the product list in the middle with its count line, and the editor panel on the
// right (a placeholder, or the form of one product); the search field and "+  Yeni
// məhsul" in the page header.
//
// Each opening builds the page anew. Only the chosen kind, the home page's one-shot
// request for a new product and a pending delayed search refresh live longer, in the
// window's memory of the screen.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/screen.h"
#include "restaurant/screens/products/rs_products_memory.h"
#include "store/record.h"

namespace varokan::app {
class ListTable;
}
namespace varokan::ui {
class Entry;
class Label;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

class RestoranInterface;
struct RspForm;
class ZidezizaDev;

// The catalogue's memory of the restaurant window `ctx`.
RsProductsMemory& rs_products_memory(app::AppContext& ctx);

// The home page's quick link: the catalogue opens with a new product started.
void rs_new_product_from_home(app::AppContext& ctx);

class RsProductsScreen : public app::Screen {
  public:
    // Milliseconds between the last key release in the search field and the refresh.
    static constexpr int SEARCH_DELAY_MS = 220;
    static constexpr int FLASH_MS = 2200;

    RsProductsScreen(app::AppContext& ctx, ZidezizaDev& window);
    ~RsProductsScreen() override;
    // The catalogue shown now on `ctx`'s window; null when none stands.
    static RsProductsScreen* live(const app::AppContext& ctx);

    void build(ui::Widget* parent) override;
    void refresh() override { _rsp_refresh(); }
    void products_changed() override;
    void new_item() override { _rsp_new(); }

    // Recomputes the recipe costs, then builds the page, the rail, the list and the panel.
    void show_rs_products();
    // Empties the rail and fills it again from the store and the filters.
    void _rsp_build_rail();
    // The listed products: the kind's products found by the search, in the category.
    Records _rsp_rows();
    // Refills the list (keeping the selection still listed and the scroll) and the count
    // line; nothing once the list is gone.
    void _rsp_refresh();
    // Fits the list's columns into its width (see rs_product_columns.h).
    void fit_columns();
    // The search field's key release: the refresh SEARCH_DELAY_MS after the last one.
    void _rsp_search_key();

    // The list's selection changed: another product than the open one opens.
    void _rsp_on_select();
    // Opens the product `pid` in the panel; nothing when it is not in the catalogue.
    void _rsp_edit(const std::string& pid);
    // Opens the form of a new product preset from the rail.
    void _rsp_new();
    void _rsp_set_kind(const std::optional<std::string>& kind);
    void _rsp_set_cat(const std::optional<std::string>& cat);
    // The panel's placeholder.
    void _rsp_editor_empty();
    // "✓ <text>" in the form's confirmation label for FLASH_MS; nothing without the label.
    void _rsp_flash(const std::string& text);

    // The form builder: `p` the product (or a new product's preset), `pid` its id or none.
    void _rsp_form(const Record& p, const std::optional<std::string>& pid);
    std::shared_ptr<RspForm> form_;  // the form shown now; none with the placeholder
    // Selects the listed row `pid` and scrolls it into view without the selection opening
    // it; nothing when the list does not show it.
    void select_quietly(const std::string& pid);
    // The form's "Sil": removes `pid` after asking; the rail, the list and the panel follow.
    void delete_product(const std::string& pid);

    RestoranInterface& rs();
    ZidezizaDev& window() { return window_; }
    app::AppContext& ctx() { return ctx_; }

    // The screen's state, for the form and the tests.
    std::optional<std::string> _rsp_cat;
    std::optional<std::string> _rsp_sel;
    bool _rs_tree_keep = false;
    ui::Entry* _rsp_q = nullptr;
    ui::Widget* _rsp_rail = nullptr;
    app::ListTable* _rsp_tree = nullptr;
    ui::Label* _rsp_info = nullptr;
    ui::Widget* _rsp_editor = nullptr;
    ui::Label* _rsp_flash_lbl = nullptr;  // set by the form; checked alive before use
    // Whether `w`, kept under `path`, is still shown.
    static bool alive(const ui::Widget* w, const std::string& path);
    std::string q_path_, tree_path_, flash_path_;
    // Empties the panel.
    void clear_editor();
    // Destroys every child of `w` (a copy of the list: destroying one changes it).
    static void destroy_children(ui::Widget* w);

  private:
    void header(ui::Widget* actions);
    void body(ui::Widget* page);
    void rail_kinds(const Record& counts);
    void rail_categories(const Texts& cats);
    std::string search_text() const;

    ZidezizaDev& window_;
    RsProductsMemory& memory_;
    // What the listed rows ask of the columns' widths, and whether they were fitted.
    std::map<std::string, Texts> widest_;
    Texts idle_;
    bool fitted_ = false;
};

// The screen table's factory of the restaurant's "products" view.
app::ScreenFactory rs_products_factory();

}  // namespace varokan::restaurant
