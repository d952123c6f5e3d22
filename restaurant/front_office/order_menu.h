// The menu column of the order screen: category chips, the search entry and the dish tiles;
// a tap on a tile adds the dish to the order.
//
// Window thread only.
#pragma once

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
    Records _fo_menu_products();
    void _fo_menu_cats();
    void _fo_menu_items();
    void _fo_add(const Record& p);
    // The distinct categories of `products`, ordered by their lower-case form code point by
    // code point (no language collation).
    static Texts menu_categories(const Records& products);

  private:
    // One category chip in the chip row `row`; the chosen category's chip is filled.
    void chip(ui::Widget* row, const std::string& cat);
    // The menu products the tiles show: those matching the typed query in any category, or
    // without a query those of the chosen category; ordered by lower-case name.
    Records shown_products();

    FrontOffice& fo_;
    ui::Entry* q_ = nullptr;
    ui::Widget* cats_ = nullptr;
    ui::Widget* grid_ = nullptr;
};

}  // namespace varokan::restaurant::fo
