// The restaurant's sales report, the view "rep_sales": five cards over the chosen period
// (turnover, bills, guests, profit at recipe cost, food cost against its target) and one
// table at a time, by dish, category, waiter, hour or hall, chosen by tabs; the whole
// report written to a workbook of six sheets.
//
// The screen holds the report of the last load; changing tabs redraws from it without
// asking the store. A load that fails clears the cards and the table and says so on the
// period bar. Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/list_tables/table_kit.h"
#include "app/screen.h"
#include "restaurant/screens/reports/rs_period_bar.h"
#include "restaurant/screens/reports/rs_report_life.h"
#include "store/record.h"

namespace varokan::app {
class ListTable;
}
namespace varokan::ui {
class Label;
class SegmentedButton;
}  // namespace varokan::ui

namespace varokan::restaurant {

class ZidezizaDev;

class RsSalesReportScreen : public app::Screen {
  public:
    RsSalesReportScreen(app::AppContext& ctx, ZidezizaDev& window);
    ~RsSalesReportScreen() override;
    void build(ui::Widget* parent) override;

    void load(const RsPeriod& period);
    // Redraws the current tab from the loaded report; nothing before a load.
    void draw();
    void excel();

    struct State {
        Record report;  // null until loaded
        std::string title;
    } state;
    ui::Widget* cards = nullptr;
    ui::SegmentedButton* tabs = nullptr;
    ui::Label* info = nullptr;
    ui::Widget* box = nullptr;
    ui::Widget* table_frame = nullptr;
    app::ListTable* table = nullptr;
    std::unique_ptr<RsPeriodBar> bar;

  private:
    app::ListTable* new_table(const app::ColumnDefs& columns);
    void drop_table();

    ZidezizaDev& window_;
    RsLife life_;  // last: it ends first, before what its callbacks use
};

app::ScreenFactory rs_sales_report_factory();

}  // namespace varokan::restaurant
