// The restaurant's goods receiving: the retail receiving screen, with the form adapted
// after each build. The search row loses the label and scale buttons unless the
// restaurant's service switches keep them (meta `rs_svc_labels`, `rs_svc_scale`: only "1"
// is on), the search box names the kinds of goods a kitchen receives, and the line table's
// barcode column shows the product's unit instead. Supplier, invoice number, payment,
// totals and confirmation are the retail ones; the restaurant store recomputes the recipe
// costs after each receipt it records.
//
// Window thread only.
#pragma once

#include <string>

#include "app/list_tables/table_kit.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/record.h"

namespace varokan::restaurant {

class ZidezizaDev;

// The search box's placeholder in the restaurant.
extern const char* const RS_RECV_PLACEHOLDER;

// Whether a search-row widget whose text is `text` stays: one naming "Etiket" only with
// the label switch on, one naming "Tərəzi" only with the scale switch on, any other always.
bool rs_keeps_tool(const std::string& text, bool labels_on, bool scale_on);
// A line's row values with the product's unit ("—" when it has none) in the column `bc`
// of `columns`; unchanged when the table has no such column.
void rs_unit_cell(const app::ColumnDefs& columns, const Record& product, Texts& values);

class RsReceivingScreen : public app::ReceivingScreen {
  public:
    RsReceivingScreen(app::AppContext& ctx, ZidezizaDev& window) : ReceivingScreen(ctx), window_(window) {}

  protected:
    void _recv_new(ui::Widget* body) override;
    void _recv_vals_edition(const app::ReceivingLine& ln, Texts& values) const override;

  private:
    void adapt_tools();
    void adapt_table();

    ZidezizaDev& window_;
};

// The screen table's factory of the restaurant's "receiving" view.
app::ScreenFactory rs_receiving_factory();

}  // namespace varokan::restaurant
