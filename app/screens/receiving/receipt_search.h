// The search box of the receipt form and what Enter in it does: a barcode, a weight-scale
// code or a box code adds its product, a code of eight digits or more that no product
// carries offers a new product, the highlighted type-ahead suggestion is taken, then a
// name that finds exactly one product adds it; several matches or none are told on the
// message line beside the box (with the bell when nothing was added). Every product enters
// the receipt one unit at a time, whatever weight or box size its code carries.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "store/product_codes.h"
#include "store/record.h"
#include "store/text_fold.h"

namespace varokan::ui {
class Entry;
}

namespace varokan::app {

class AppContext;
class ReceivingScreen;

// What the name search found: the product when exactly one matched, and how many did.
struct NameMatch {
    Record product;  // null unless `count` is 1
    int count = 0;
};

// The name search over `list`, in list order: the products whose folded name equals the
// folded `text` (letter case, dotted and dotless i, repeated blanks do not count); only
// when there are none, those whose name `nmatch` finds or whose barcode contains the folded
// text in any letter case. An empty text matches nothing.
NameMatch match_by_name(const Records& list, const std::string& text);

// The type-ahead items of the search box for `q`: the products each of whose folded query
// words begins a word of the name, or, for one word with a digit, whose barcode begins with
// it in any letter case; at most `limit`, each
// with its `product` and a `label` of name, stock and price.
std::vector<Record> product_suggestions(const Records& list, const std::string& q, std::size_t limit = 30);

class ReceiptSearch {
  public:
    ReceiptSearch(AppContext& ctx, ReceivingScreen& screen) : ctx_(ctx), screen_(screen) {}

    // A new build's search box: Enter and keypad Enter, and the type-ahead whose pick goes
    // to `_recv_pick_product`.
    void attach(ui::Entry* search);
    // Enter in the search box, as the header tells.
    void _recv_add_from_search();
    // A short message on the line beside the search box for `ms` milliseconds (a later one
    // replaces it); anything but the green of success rings the bell as well.
    void _recv_flash(const std::string& text, const std::string& color, int ms = 2500);

  private:
    // The product a scanned code names: barcode, alternative barcode, weight-scale or box
    // code, letters in any case; null when none.
    Record by_code(const std::string& code);
    // A code nobody carries: the new-product question when the window has a product card,
    // else the message line.
    void unknown_code(const std::string& code);
    // The search box emptied and `product` added; false when the receipt refused it.
    bool added(const Record& product);

    AppContext& ctx_;
    ReceivingScreen& screen_;
    ProductCodesCache box_codes_;  // the box barcodes of the product list, made when first asked
    int flash_seq_ = 0;            // the message shown last; an older timer leaves a newer one
};

}  // namespace varokan::app
