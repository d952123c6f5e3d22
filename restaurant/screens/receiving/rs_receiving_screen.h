// The restaurant's goods receiving: the retail receiving screen, with the form adapted
// after each build. The label and scale tools are offered only while the restaurant's
// service switches keep them (meta `rs_svc_labels`, `rs_svc_scale`: only "1" is on; the
// edition's `_recv_tool_on`), "📋 Mallar" opens the picker of stocked goods, the search box
// names the kinds of goods a kitchen receives, its type-ahead leaves dishes out, a dish
// never joins a receipt as a dish, and the line table's barcode column shows the
// product's unit instead. Supplier, invoice number, payment,
// totals and confirmation are the retail ones; the restaurant store recomputes the recipe
// costs after each receipt it records.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/record.h"

namespace varokan::restaurant {

class ZidezizaDev;

// The search box's placeholder in the restaurant.
extern const char* const RS_RECV_PLACEHOLDER;

// Whether the receiving form offers its optional tool `tool`: "labels" only with the label
// switch on, "scale" only with the scale switch on, any other always.
bool rs_keeps_tool(const std::string& tool, bool labels_on, bool scale_on);
// The restaurant edition's Edition::_recv_tool_on: the window's service switches
// (`rs_svc_labels`, `rs_svc_scale`, only "1" on) decide.
bool rs_recv_tool_on(app::AppContext& ctx, const std::string& tool);
// A line's row values with the product's unit ("—" when it has none) in the column `bc`
// of `columns`; unchanged when the table has no such column.
void rs_unit_cell(const app::ColumnDefs& columns, const Record& product, Texts& values);

class RsReceivingScreen : public app::ReceivingScreen {
  public:
    RsReceivingScreen(app::AppContext& ctx, ZidezizaDev& window) : ReceivingScreen(ctx), window_(window) {}

    // "📋 Mallar" opens the restaurant's picker of stocked goods.
    void _recv_pick_list() override;
    // The type-ahead without dishes, except those without a recipe offered as ready goods.
    void _recv_suggestions_edition(std::vector<Record>& items) const override;

  protected:
    void _recv_new(ui::Widget* body) override;
    void _recv_vals_edition(const app::ReceivingLine& ln, Texts& values) const override;
    // A dish with a recipe refused on the message line; one without a recipe made ready
    // goods when the user agrees.
    std::optional<Record> _recv_admit(const Record& product) override;
    // Among several picked at once no dish joins: each is asked about alone.
    bool _recv_admits_unasked(const Record& product) const override;

  private:
    void adapt_table();

    ZidezizaDev& window_;
};

// The screen table's factory of the restaurant's "receiving" view.
app::ScreenFactory rs_receiving_factory();

}  // namespace varokan::restaurant
