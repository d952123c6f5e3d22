// The detail behind a row of the reports screen's tables. On the suppliers tab a double
// click or Return on a supplier's row opens the supplier goods window: every product of that
// supplier sold in the period of the table, with quantity, turnover, purchase cost, profit,
// stock now, markup and share of the supplier's turnover, the totals row first, and the
// table's spreadsheet button. On the goods tab the same gesture opens the product's movement
// ledger. Nothing here writes to the database.
//
// The window is a snapshot taken when it opens; from 120 ms after opening it holds the input
// grab until Escape or its close box ends it. The store's read comes before any widget, and
// its failure is not caught here: it reaches the window's handling of unexpected errors and
// leaves no half-built window.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kits/held_window.h"
#include "app/kits/open_now.h"
#include "app/list_tables/table_kit.h"
#include "app/screens/reports/report_range.h"
#include "store/record.h"

namespace varokan::ui {
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

// The window's ten columns.
ColumnDefs supplier_sales_columns();
// The totals row ("total", tagged "total") and then one row per record of
// `report_supplier_products`, numbered from 1 in the store's order, tagged "neg" below zero
// stock.
std::vector<TableRow> supplier_sales_rows(const Records& goods);

class SupplierGoodsWindow : public std::enable_shared_from_this<SupplierGoodsWindow>,
                            public OpenNow<SupplierGoodsWindow> {
  public:
    // Reads the goods of `supplier` sold in `range` and opens the window over the main one;
    // returns at once.
    static std::shared_ptr<SupplierGoodsWindow> _report_supplier_window(AppContext& ctx,
                                                                        const std::string& supplier,
                                                                        const ReportRange& range);
    void close();

    ui::Toplevel* win = nullptr;
    ui::Label* heading = nullptr;
    ui::Label* period_line = nullptr;
    ListTable* tree = nullptr;

  private:
    explicit SupplierGoodsWindow(AppContext& ctx) : ctx_(ctx) {}
    void build(const std::string& supplier, const ReportRange& range, const Records& goods);

    AppContext& ctx_;
    HeldWindow held_;
};

// The position in a table's parallel list of its first selected row: none with nothing
// selected, for the totals row, for an item id that is not all digits and for one not
// below `count`.
std::optional<size_t> selected_row_index(const ListTable& tree, size_t count);

// The row handlers: each opens the window of the selected row and does nothing, silently,
// for no selection, the totals row or an id outside its list.
void open_sup(AppContext& ctx, const ListTable& tree, const Texts& sup_names,
              const ReportRange& range);
void open_ledger(AppContext& ctx, const ListTable& tree, const Texts& pids, const Texts& names);

// Binds the handlers to <Double-1> and <Return> (the main keyboard's) of `tree`, over lists
// and a period fixed now, as the tab is drawn; they end with the table.
void bind_open_sup(AppContext& ctx, ListTable& tree, Texts sup_names, ReportRange range);
void bind_open_ledger(AppContext& ctx, ListTable& tree, Texts pids, Texts names);

}  // namespace varokan::app
