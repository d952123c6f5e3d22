// The windows the product screen starts that live elsewhere: the product card, the label
// dialog, the A4 list, the reservations, the seller bonus, the scale upload, the stock in
// other branches, the category tools and the archive. Each is one function, empty while
// the program has no such window; the screen leaves the button or menu entry of an empty
// one out. The window fills in those it has; tests put fakes in.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

struct ProductWindows {
    // The product card: `pid` "" for a new product; `on_saved` gets the saved product's id
    // and is not called when the card closes unsaved.
    std::function<void(const std::string& pid, std::function<void(const std::string&)> on_saved)>
        product_form;
    // The label dialog for items {product, qty}.
    std::function<void(const Records& items)> label_dialog;
    // The A4 product list dialog, given the screen's category filter.
    std::function<void(const std::string& category)> a4_list;
    std::function<void()> scale_dialog;
    std::function<void()> vat_list;
    std::function<void()> new_category;
    std::function<void()> archive_dialog;
    std::function<void()> merge_categories;
    std::function<void(const std::string& category)> rename_category;
    std::function<void(const std::string& category)> category_rule;
    std::function<void()> set_category;  // the selected products to another category
    std::function<void()> set_supplier;  // the selected products to a supplier
    std::function<void()> archive_selected;
    std::function<void(const Records& products, std::function<void()> on_done)> seller_bonus;
    std::function<void(const Record& product)> branch_stock;
    std::function<void(const Record& product)> reserve_new;
    std::function<void()> reserve_panel;
    // Whether branch stock and reservations are switched on in this shop.
    std::function<bool()> branch_on, reservations_on;
};

// The windows of this program (empty functions until their windows exist).
ProductWindows& product_windows();

}  // namespace varokan::app
