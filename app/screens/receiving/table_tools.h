// The tools of the receipt table, held by the receiving screen: the find bar, the row
// menu with copying names, labels, the supplier discount and the markup. The screen
// forwards to them; the form binds them to each new table.
//
// Window thread only.
#pragma once

#include "app/screens/receiving/find_bar.h"
#include "app/screens/receiving/receipt_discount.h"
#include "app/screens/receiving/receipt_labels.h"
#include "app/screens/receiving/receipt_markup.h"
#include "app/screens/receiving/row_menu.h"

namespace varokan::app {

class TableTools {
  public:
    TableTools(AppContext& ctx, ReceivingScreen& screen)
        : find_bar(ctx, screen), labels(ctx, screen), row_menu(ctx, screen, labels), discount(ctx, screen),
          markup(ctx, screen) {}

    // Ctrl+F, the right click and Ctrl+C on the table of a new build.
    void bind(ListTable& tree);

    FindBar find_bar;
    ReceiptLabels labels;
    RowMenu row_menu;
    ReceiptDiscount discount;
    ReceiptMarkup markup;
};

}  // namespace varokan::app
