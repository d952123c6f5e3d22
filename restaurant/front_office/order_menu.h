// The menu column of the order screen: category chips, the search entry and the dish tiles;
// a tap on a tile adds the dish to the order.
//
// Window thread only.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::ui {
class Entry;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fo {

class FrontOffice;

class OrderMenu {
  public:
    explicit OrderMenu(FrontOffice& fo) : fo_(fo) {}
    // The search entry, the chip frame and the tile frame the order screen made for the menu.
    void attach(ui::Entry* q, ui::Widget* cats, ui::Widget* grid);
    ui::Entry* search_entry() const { return q_; }
    ui::Widget* chip_frame() const { return cats_; }
    ui::Widget* tile_frame() const { return grid_; }
    // The products of the front-office menu: sellable kinds with the menu flag set, in the
    // store's order (from memory, also on a terminal).
    Records _fo_menu_products();
    // Redraws the chips in rows of seven, choosing the first category when the chosen one
    // is not on the menu, then the tiles.
    void _fo_menu_cats();
    // Redraws the tiles, four to a row, for what is typed or else the chosen category.
    void _fo_menu_items();
    // Adds one portion of `p` to the order shown and redraws it with its last line selected;
    // a refusal of the store is shown and changes nothing.
    void _fo_add(const Record& p);
    // The distinct categories of `products`, in the reading order.
    static Texts menu_categories(const Records& products);

  private:
    // One category chip in the chip row `row`; the chosen category's chip is filled.
    void chip(ui::Widget* row, const std::string& cat);
    // The menu products the tiles show: those matching the typed query in any category, or
    // without a query those of the chosen category; in the reading order of their names.
    Records shown_products();

    FrontOffice& fo_;
    ui::Entry* q_ = nullptr;
    ui::Widget* cats_ = nullptr;
    ui::Widget* grid_ = nullptr;
};

}  // namespace varokan::restaurant::fo
