// Products made or corrected from the receiving screen through the window's product card
// (product_form_opener.h): a new product, also for a scanned barcode no product carries,
// joins the receipt once saved; the card of a line's product, once saved, refreshes every
// line of that product and keeps the sale prices the user typed. Also the two look-ups of
// copying a line's product. While the window has no card nothing opens, and an unknown
// barcode is only told on the message line.
//
// Window thread only; the card is modal.
#pragma once

#include <string>

#include "app/screens/receiving/receiving_lines.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;
class ReceivingScreen;

class ReceivingProducts {
  public:
    ReceivingProducts(AppContext& ctx, ReceivingScreen& screen) : ctx_(ctx), screen_(screen) {}

    // Whether the window has a product card to open.
    bool card_ready() const;
    // The search row's "＋ Yeni mal", packed left into `row`; none while there is no card.
    void add_button(ui::Widget* row);
    // A code typed or scanned into the search that no product carries: the question when
    // there is a card, else false (the caller tells it on the message line).
    bool offer_new(const std::string& code);

    // A barcode no product carries: the bell and the question "Yeni mal kimi qəbul edək?";
    // on yes the search box is emptied and a new card opens with that barcode.
    void _recv_unknown_barcode(const std::string& code);
    // The card of a new product (with `barcode` in its barcode field); its save adds the
    // product to the receipt.
    void _recv_new_product(const std::string& barcode = "");
    // The product `pid` just saved joins the receipt, when the product list has it.
    void _recv_after_new_product(const std::string& pid);
    // The card of the product of the line `key`; its save refreshes that product's lines.
    void _recv_edit_product(const std::string& key);

    // The record to copy for the line's product: its record in the product list now, else
    // the line's own copy; and the copy's record by the id adding it answered (null when
    // the list does not have it).
    Record clone_source(const ReceivingLine& ln) const;
    Record cloned_record(const std::string& new_id) const;

  private:
    // The product `pid` in the store's product list now, first match; null when none.
    Record listed(const std::string& pid) const;
    void refresh_lines(const std::string& pid, const std::string& old_price);

    AppContext& ctx_;
    ReceivingScreen& screen_;
};

}  // namespace varokan::app
