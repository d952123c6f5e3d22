// Sending the receipt being entered into another shop's store: each line carries its
// product's own fields (so that the other store finds the product by barcode or name, or
// makes it), its quantity, cost, sale price and free part; the supplier goes by name. The
// other store checks its own login: the signed-in user types their password for it, and the
// receipt there names the user that store signed in. The connection, the login and the call
// run off the window thread with a time limit, on a connection of their own; the window
// waits with the busy cursor and takes the outcome when it comes. Only an audit line is written here. A refusal, a failure or
// no answer in time leaves the form, its lines and its draft as they were.
//
// Window thread only (the work it starts touches neither widgets nor this store).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/receiving/receiving_lines.h"
#include "store/product_cache.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;

// What the form says of the receipt, taken when it is confirmed.
struct PostedHeader {
    std::string supplier, invoice_no, note;
    double paid = 0;
};

class ReceiptPosting {
  public:
    static constexpr int POLL_MS = 100;

    // `life` ends with the screen; `show_list` rebuilds it on its receipts list.
    ReceiptPosting(AppContext& ctx, ReceivingState& state, std::weak_ptr<int> life,
                   std::function<void()> show_list);

    // Sends `items` (as confirming made them) to the store `peer` of the shop list. A
    // sending that has not ended yet refuses a second one.
    void _recv_confirm_external(const Record& peer, const Record& items, const PostedHeader& header);

    // Window-free: the lines sent for `items`, each the snapshot of its product in
    // `products` with the item's quantity, cost, sale price and free part. Raises
    // std::invalid_argument with the product id when a product is no longer listed.
    static Record posted_lines(const Record& items, const ProductList& products);

  private:
    // What the end of a sending needs, whether or not the screen still exists.
    struct Done {
        AppContext* ctx;
        ReceivingState* state;
        std::weak_ptr<int> life;
        std::function<void()> show_list;
        Record peer;
        std::size_t lines;
    };
    static void finish(const Done& done, const Record& outcome);
    static void busy(AppContext& ctx, bool on);
    std::string reference_for(const Record& peer, const Record& lines, const PostedHeader& h);

    AppContext& ctx_;
    ReceivingState& state_;
    std::weak_ptr<int> life_;
    std::function<void()> show_list_;
};

}  // namespace varokan::app
