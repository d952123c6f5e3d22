// The restaurant's stock list, the view "stock" ("Stok"): a read-only overview of what
// carries stock (ready goods, raw materials, semi-finished products; a dish's stock lives
// in its ingredients), with a kind filter and a search in the page header, four summary
// figures (stock value, products, low, out) and the table. Rows open nothing.
//
// The kind filter outlives the screen in the window's stock memory; the search does not.
// Each key release in the search refills at once from the store's product list in memory.
//
// Window thread only.
#pragma once

#include <string>

#include "app/screen.h"

namespace varokan::app {
class ListTable;
}
namespace varokan::ui {
class Entry;
class SegmentedButton;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

class ZidezizaDev;
struct RsStockList;

class RsStockScreen : public app::Screen {
  public:
    RsStockScreen(app::AppContext& ctx, ZidezizaDev& window) : Screen(ctx), window_(window) {}

    void build(ui::Widget*) override { show_stock(); }
    void refresh() override { fill(); }
    void products_changed() override { fill(); }

    // Empties the content area, builds the page and fills it once.
    void show_stock();
    // The rows and the figures again from the store, the filter and the search.
    void fill();
    // The kind filter's choice: "Hamısı" or a plural title of a stocked kind.
    void choose_kind(const std::string& title);

    // What a test reads; null before the page is built.
    ui::SegmentedButton* kind_filter() const { return kind_; }
    ui::Entry* search() const { return search_; }
    app::ListTable* tree() const { return tree_; }
    ui::Widget* summary() const { return summary_; }

  private:
    void header(ui::Widget* actions);
    void body(ui::Widget* page);
    void figures(const RsStockList& list);
    bool alive() const;

    ZidezizaDev& window_;
    ui::SegmentedButton* kind_ = nullptr;
    ui::Entry* search_ = nullptr;
    app::ListTable* tree_ = nullptr;
    ui::Widget* summary_ = nullptr;
    std::string tree_path_;
};

// The screen table's factory of the restaurant's "stock" view.
app::ScreenFactory rs_stock_factory();

}  // namespace varokan::restaurant
