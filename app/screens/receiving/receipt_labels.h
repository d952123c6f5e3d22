// Labels for the receipt's products, printed straight from the receiving form at any
// time, also before the receipt is confirmed: the toolbar's "🏷 Etiket" labels the
// selected lines when two or more are selected, else the whole receipt; the row menu
// labels the lines it was opened on. One request per line, in receipt order, with as many
// labels as the line's whole quantity (at least one).
//
// Window thread only, apart from the window-free rules.
#pragma once

#include <string>
#include <vector>

#include "app/screens/receiving/label_request.h"
#include "app/screens/receiving/receiving_lines.h"

namespace varokan::app {

class AppContext;
class ReceivingScreen;

// The number of labels for a quantity as typed: its whole part ("2,5" gives 2), 1 for an
// empty, unreadable, zero, negative or fractional-below-one quantity.
int label_count(const std::string& qty);
// The request for one line: a copy of its product record with the line's sale price when
// the line's price can be read (the record's own price otherwise), and its label count.
LabelRequest label_request(const ReceivingLine& ln);
LabelRequests label_requests(const std::vector<const ReceivingLine*>& lines);

class ReceiptLabels {
  public:
    ReceiptLabels(AppContext& ctx, ReceivingScreen& screen) : ctx_(ctx), screen_(screen) {}

    // The toolbar's "🏷 Etiket".
    void _recv_labels();
    // Opens the label window for `lines`; an empty list is told on the message line.
    void print(const std::vector<const ReceivingLine*>& lines);

  private:
    AppContext& ctx_;
    ReceivingScreen& screen_;
};

}  // namespace varokan::app
